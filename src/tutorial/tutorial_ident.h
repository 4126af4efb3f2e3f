#pragma once

#include <optional>
#include <string_view>

// The objects a tutorial step can point at, by the number the scenarios use.
enum class TutorialIdent : int {
  None = 0,
  Stage1_FirstSlot = 1,
  Stage1_OpenSlotBtn = 2,
  Stage1_FirstBox = 3,
  HUD_UpgradeBtn = 4,
  HUD_NextStageBtn = 5,
  HUD_HitMenuBtn = 6,
  HUD_AbilityBtn = 7,
  FirstAbilityBtn = 8,
  HUD_ShopBtn = 9,
  Shop_Suitcase102 = 10,
  PageGacha_Click = 11,
  HUD_CostumeBtn = 12,
  PageCostume_FirstItem = 13,
  PopupCostume_Equip = 14,
  PageGach_Confirm = 15,
  PopupSuitcaseDetail_Open = 16,
  PageCostume_MergeBtn = 17,
  PageMerge_FirstItem = 18,
  PageMerge_SecondItem = 19,
  PageMerge_ThirdItem = 20,
  PageMerge_MergeBtn = 21,
  PopupUpgrade_FirstBtn = 22,
  Machine_UpgradeBtn = 23,
  PopupUpgrade_CloseBtn = 24,
  HUD_BoostBtn = 25,
  HUD_EventBtn = 26,
  PageSeasonPass_EnterBtn = 27,
  HUD_MissionRoot = 28,
  Stage10001_FirstSlot = 29,
  Stage10001_OpenSlotBtn = 30,
  Stage10001_FirstBox = 31,
  PopupMissionClear_CloseBtn = 32,
  PageSeasonPass_PassBtn = 33,
  PageSeasonPass_CloseBtn = 34,
  PageSeasonPass_MapBtn = 35,
  HUD_MissionBtn = 36,
  PageSeasonPass_Animator = 37,
  PageEventMap_EnterBtn = 38,
  HUD_HelperBtn = 39,
};

// The id of a name as the scenario files write it ("HUD_ShopBtn"); nothing for an unknown name.
std::optional<TutorialIdent> TutorialIdentFromName(std::string_view name);
std::string_view TutorialIdentName(TutorialIdent id);
