#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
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
class CostumeEquip;
class ItemCostume;
class ItemRankAddAbility;
class RecycleScrollRect;

// The costume page: the equip tab (the cat in its costumes, the three part slots, the total
// bonus and the owned costumes not worn) and the merge tab (a target, its ingredients and the
// result). A tap on a card opens the detail popup on the equip tab and selects on the merge tab.
class PageCostume : public Varnholt::FullScreenUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageCostume"};

  enum class Tab { Costume = 0, Merge = 1 };

  Tab CurTab = Tab::Costume;
  Tab OpenTab = Tab::Costume;

  // ---- equip tab ----
  engine::Handle<engine::SceneObject> CharacterArea;
  engine::Handle<CostumeEquip> CostumeUser;
  std::array<engine::Handle<ItemCostume>, 3> EquipSlots;
  engine::Handle<engine::Text> TotalBuffText;
  engine::Handle<engine::Button> TotalBuffInfoBtn;
  engine::Handle<engine::Button> MergeBtn;
  // The list's caption: the wardrobe on the equip tab, merging on the merge tab.
  engine::Handle<engine::SceneObject> EquipTitle;
  engine::Handle<engine::SceneObject> MergeTitle;

  // ---- the shared list ----
  engine::Handle<RecycleScrollRect> Scroll;
  std::function<engine::SceneObject&(engine::SceneObject& parent)> ItemObj;
  engine::Handle<engine::SceneObject> NoneObj;
  std::vector<std::shared_ptr<CostumeData>> CostumeList;

  // ---- merge tab ----
  engine::Handle<engine::SceneObject> MergeArea;
  engine::Handle<engine::SceneObject> UnSelectArea;
  engine::Handle<engine::SceneObject> SelectArea;
  engine::Handle<engine::Button> MergtStartBtn;
  std::array<engine::Handle<engine::SceneObject>, 3> Slots;
  std::array<engine::Handle<ItemCostume>, 3> MergeSlots;
  engine::Handle<ItemCostume> ResultItem;
  engine::Handle<engine::Text> ResultName;
  engine::Handle<engine::Text> ResultPrevBuff;
  engine::Handle<engine::Text> ResultNextBuff;
  engine::Handle<engine::SceneObject> ResultNewBuffObj;
  engine::Handle<ItemRankAddAbility> ResultNewBuff;
  std::array<engine::Handle<engine::SceneObject>, 3> SelectEffect;
  engine::Handle<engine::Button> CostumeBtn;
  engine::Handle<engine::Button> MergeGuideBtn;
  std::vector<int> SelectMergeTargetItems;
  int IngredientType = -1;
  int IngredientGrade = -1;
  int IngredientCount = -1;

  void SetOpenTab(Tab tab) { OpenTab = tab; }
  void OnClickCostumeItem(int itemIdx);
  void OnClickMergeTab();
  void OnClickCostumeTab();
  void OnClickTotalBuffInfo();
  void OnClickMergeGuide();
  void OnClickStartMerge();
  void UpdateEquipCostume();
  void UpdateList();
  void SetCurArea();
  void DrawMergeInfo();
  void UpdateMergeList();
  void UpdateMergeListStatus();

  void OnShowBefore() override;
  void Hide() override;

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;

 private:
  void BindCell(int index, engine::SceneObject& cell);
  void SelectForMerge(int itemIdx);
  void ApplyMerge(std::vector<int> selection);
  ItemCostume* CellShowing(int itemIdx);
  bool IsWorn(int itemIdx) const;
  bool CanMergeNow(const CostumeData& costume) const;
  void ShowSelectEffects();
};
