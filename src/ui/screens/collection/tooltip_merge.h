#pragma once

#include <array>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "ui/framework/screen_builder.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine
class ItemCostume;

// The tip of a locked special ability: the last merge step that reaches its grade, with a
// shortcut to the merge tab.
class TooltipMerge : public engine::Component {
 public:
  engine::Handle<engine::Button> closeDim;
  engine::Handle<engine::Text> DescText;
  engine::Handle<ItemCostume> ResultCostume;
  std::array<engine::Handle<ItemCostume>, 3> MergeSlots;
  std::array<engine::Handle<engine::SceneObject>, 2> Arrows;
  engine::Handle<engine::Button> MergeBtn;
  engine::Handle<engine::SceneObject> PopupRoot;
  std::function<void()> GotoMergeAction;

  // costumeGrade: the grade that opens the tapped ability; pos: where the tip stands, in the
  // tooltip's own coordinates.
  void ShowTooltip(int costumeIdx, int costumeGrade, engine::Vec2 pos);
  void Hide();
  void OnClickMerge();

  // Builds the tip (hidden) over the whole of parent.
  static TooltipMerge& Build(const Varnholt::ScreenBuilder& b, engine::SceneObject& parent);

 protected:
  void OnCreate() override;

 private:
  bool wired_ = false;
};
