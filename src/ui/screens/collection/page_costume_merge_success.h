#pragma once

#include <array>

#include "core/config.h"
#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class ItemCostume;
class ItemRankAddAbility;

// The merge's result, shown before the merge is applied: the chosen costumes, the costume at
// its next grade, its name, grade and bonus, and the special ability it opens. It closes only
// once its animation is at rest; the merge follows its close.
class PageCostumeMergeSuccess : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageCostumeMergeSuccess"};

  engine::Handle<ItemCostume> GradeUpItem;
  std::array<engine::Handle<ItemCostume>, 3> IngredientItems;
  engine::Handle<engine::Text> ResultName;
  engine::Handle<engine::Text> GradeName;
  engine::Handle<engine::Text> ResultNextBuff;
  engine::Handle<engine::SceneObject> ResultNewBuffObj;
  engine::Handle<ItemRankAddAbility> ResultNewBuff;
  engine::Handle<engine::Image> GradeBg;
  engine::Handle<engine::Image> GradeBg2;
  Config::CostumeGrade NextGrade = Config::CostumeGrade::Common;

  void Set(int gradeItem, int Ingredient1, int Ingredient2);
  void Hide() override;
  void ChangeToNextGradeColor();

  static void RegisterTemplate(engine::Assets& assets);
};
