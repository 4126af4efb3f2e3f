#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/math/big_integer.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// One reward cell: an icon with its amount, or for a costume a small card (grade frame, the
// costume's icon, its level) with an info button that opens the costume's preview. Hidden for
// a reward type of 0 or less.
class ItemArticle : public engine::Component {
 public:
  // The icon and amount; shown for every reward but costumes. Either may be absent.
  engine::Handle<engine::SceneObject> Root;
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Text> countText;
  // The costume card; shown for costumes only. Any part may be absent.
  engine::Handle<engine::SceneObject> CostumeRoot;
  engine::Handle<engine::Image> CostumeFrame;
  engine::Handle<engine::Image> CostumeIcon;
  engine::Handle<engine::Text> CostumeLevel;
  engine::Handle<engine::Button> InfoBtn;

  // A reward element (reward type, id, costume grade, amount) and the sprite the row names for
  // it (empty: the reward's own icon).
  void Set(int type, int idx, int grade, const engine::BigInteger& count,
           const std::string& iconPath);
  // A costume at a given level (helpers show their worn costumes); the cell's own active state
  // is left as it is.
  void SetCostume(int idx, int grade, int level);
  void OnClickCostumeInfo();

  int Type() const { return type_; }
  int Idx() const { return idx_; }
  int Grade() const { return grade_; }
  int Level() const { return level_; }
  const engine::BigInteger& Count() const { return count_; }

  // The count text of a reward: money with letter units, no-ads by name, the rest in digits.
  static std::string CountText(int type, int idx, const engine::BigInteger& count);

 protected:
  void OnCreate() override;

 private:
  void DrawCostume();

  int type_ = -1;
  int idx_ = -1;
  int grade_ = 0;
  int level_ = 1;
  engine::BigInteger count_;
};
