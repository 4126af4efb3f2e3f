#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "ui/framework/screen_builder.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class CostumeData;

// One costume drawn as a card: its picture over the grade colour, the part icon, the level, the
// star steps of Epic and Legendary with the frame of the step, and the marks (lock, selected,
// worn, grade-up, recommended). Every costume screen draws costumes with it.
class ItemCostume : public engine::Component {
 public:
  engine::Handle<engine::Image> CostumeIcon;
  engine::Handle<engine::Image> PartsIcon;
  engine::Handle<engine::Image> GradeBG;
  engine::Handle<engine::Image> GradeTypeBG;
  engine::Handle<engine::Text> LevelText;
  std::array<engine::Handle<engine::SceneObject>, 3> GradeObj;
  std::array<engine::Handle<engine::SceneObject>, 3> GradeFrame;
  engine::Handle<engine::Button> Btn;
  engine::Handle<engine::SceneObject> DimObj;
  engine::Handle<engine::SceneObject> CheckObj;
  engine::Handle<engine::SceneObject> EnableGradeUpObj;
  engine::Handle<engine::SceneObject> RecommandObj;
  engine::Handle<engine::SceneObject> EquipObj;

  std::function<void(int itemIdx)> clickAction;
  std::shared_ptr<CostumeData> CurData;
  bool bCompareAbility = false;

  int ItemIdx() const;
  int CostumeIdx() const;

  // The owned costume with that id.
  void Set(int itemIdx, bool compareAbility);
  // Any costume at any grade and level; a level below 1 hides the level label.
  void Set(int costumeIdx, int costumeGrade, int costumelevel, bool compareAbility);
  // A stand-in for any costume of the part at the grade.
  void SetPlaceholder(int costumeParts, int costumeGrade);
  void DrawGrade(int grade);
  void UpdateLevel();
  void SetLock(bool on);
  void SetCheck(bool on);
  void ShowGradeUpReddot(bool on);
  void ShowEquip(bool on);
  void OnClickItem();

  // Builds a card under parent at rect; side is the card's width (its height is 1.15 times).
  static ItemCostume& Build(const Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                            const Varnholt::RectSpec& rect, float side);

 protected:
  void OnCreate() override;

 private:
  void CompareAbility();
  void DrawLevel(int level);
  bool wired_ = false;
};
