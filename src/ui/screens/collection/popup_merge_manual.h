#pragma once

#include <array>

#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class ScrollRect;
class SceneObject;
class Text;
}  // namespace engine
class ItemCostume;

// One merge step of the manual: the sample costume at the lower grade, its ingredients and the
// result, with the recipe's condition.
class ItemMergeInfo : public engine::Component {
 public:
  // The costume row drawn as the sample in every row.
  static constexpr int dummyItemIdx = 101;

  engine::Handle<ItemCostume> baseItem;
  std::array<engine::Handle<ItemCostume>, 2> materialItem;
  engine::Handle<ItemCostume> resultItem;
  engine::Handle<engine::Text> conditionText;

  // The step from grade - 1 to grade.
  void Init(int grade);
};

// Every merge step, from grade 1 to 2 up to 10 to 11.
class PopupMergeManual : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupMergeManual"};

  engine::Handle<engine::ScrollRect> scrollRect;

  void OnShowBefore() override;

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
};
