#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "ui/framework/screen_builder.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

// One special ability of a costume: its text on the colour of its opening grade, dimmed under a
// lock until the costume reaches that grade. A locked row passes its tap to the host.
class ItemRankAddAbility : public engine::Component {
 public:
  engine::Handle<engine::Image> GradeBG;
  engine::Handle<engine::Text> DescText;
  engine::Handle<engine::SceneObject> LockObj;
  engine::Handle<engine::SceneObject> LockBg;
  engine::Handle<engine::Button> Btn;
  std::function<void(int grade, engine::SceneObject& row)> clickItem;
  int clickItemParam = 0;

  // For an owned costume (its id is read only for the ability that repeats the basic bonus).
  void Set(int itemIdx, int grade, int ability, int value, bool isLock);
  // For any costume at a grade and level.
  void Set(int costumeIdx, int costumegrade, int costumelevel, int grade, int ability, int value,
           bool isLock);
  void OnClickBtn();

  static ItemRankAddAbility& Build(const Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                                   const Varnholt::RectSpec& rect);

 protected:
  void OnCreate() override;

 private:
  void Draw(int costumeIdx, int costumegrade, int costumelevel, int grade, int ability, int value,
            bool isLock);
  bool wired_ = false;
};
