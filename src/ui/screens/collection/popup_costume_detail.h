/*
 * Declares a popup whose handles are set by its layout and whose costume state is filled in by
 * Show. OnCreate wires the buttons once, Show then chooses the form, and later changes go through
 * the update methods. UpdateLevel and DrawSpecialBuff have no effect until an owned Show has found
 * a record.
 */
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class CostumeData;
class ItemCostume;
class ItemRankAddAbility;
class TooltipMerge;

// One costume: its card, name, grade, level, bonus, next-level price and four special
// abilities. The owned form levels it up, equips or takes it off and opens the level reset; the
// preview form shows any costume at a grade and level, read-only.
class PopupCostumeDetail : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupCostumeDetail"};

  engine::Handle<ItemCostume> CostumeItem;
  engine::Handle<engine::Text> CostumeName;
  engine::Handle<engine::Text> GradeName;
  engine::Handle<engine::Image> GradeBG;
  engine::Handle<engine::Text> LevelText;
  // The level alone, placed on LvBGRoot; LevelText carries the level with its maximum.
  engine::Handle<engine::Text> LevelText2;
  engine::Handle<engine::Text> BuffValue;
  engine::Handle<engine::Text> MaxBuffValue;
  engine::Handle<engine::Text> AddBuffValue;
  engine::Handle<engine::Text> PriceText;
  engine::Handle<engine::Text> CashText;
  engine::Handle<engine::Button> LevelUpBtn;
  engine::Handle<engine::Button> ResetBtn;
  // Takes the place of LevelUpBtn at the highest level and has no click action of its own.
  engine::Handle<engine::Button> MaxBtn;
  engine::Handle<engine::Button> EquipBtn;
  engine::Handle<engine::Button> UnEquipBtn;
  engine::Handle<engine::Button> CashBtn;
  engine::Handle<engine::SceneObject> LvUpRoot;
  engine::Handle<engine::SceneObject> BtnRoot;
  engine::Handle<engine::SceneObject> CashRoot;
  engine::Handle<engine::SceneObject> MaxLvRoot;
  engine::Handle<engine::SceneObject> LvBGRoot;
  // Entry k shows ability k + 1.
  std::array<engine::Handle<ItemRankAddAbility>, 4> SpecialBuffItem;
  engine::Handle<TooltipMerge> MergeTooltip;

  // Record of the owned form, empty when the lookup found none.
  std::shared_ptr<CostumeData> CurData;
  // Key into the costume info table, not the index of an owned record; -1 until a Show sets it.
  int CostumeIdx = -1;
  // May be empty; Refresh tests it before the call.
  std::function<void()> UpdateRefresh;

  // These overloads would hide the base class's Show, hence the using declaration below.
  void Show(int idx, std::function<void()> refreshAction);
  void Show(int costumeIdx, int costumeGrade, int costumeLevel);
  void DrawSpecialBuff(int costumeIdx, int costumeGrade);
  void UpdateLevel();
  void UpdateBtn();
  void OnClickLevelUp();
  void OnClickEquip();
  void OnClickUnEquip();
  void OnClickReset();
  void OnClickCashShop();
  void OnClickRankAbility(int grade, engine::SceneObject& row);
  void GotoMergeTab();

  using UIBase::Show;

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  void DrawNames(int costumeIdx, int grade);
  void Refresh();
  // Holds at most the one HUDCash subscription, since Show clears it before adding.
  engine::SubscriptionGroup disposables;
};
