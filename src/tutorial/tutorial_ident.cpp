/*
 * Translates between the scenario files' target names and TutorialIdent values, both ways through
 * one table, so the two directions cannot disagree. Both functions walk the table from its start
 * and return the first match, which needs no set-up before the first call. A miss comes back as an
 * empty result and not as None.
 */
#include "tutorial/tutorial_ident.h"

#include <array>
#include <utility>

namespace {

// Each enumerator from 0 to 39 has one row. A new id needs a row here and a larger array size;
// without the row its name is not found and its value has no name. Names are matched as data, so a
// spelling such as PageGach_Confirm has to stay as it is.
constexpr std::array<std::pair<std::string_view, TutorialIdent>, 40> kNames{{
    {"None", TutorialIdent::None},
    {"Stage1_FirstSlot", TutorialIdent::Stage1_FirstSlot},
    {"Stage1_OpenSlotBtn", TutorialIdent::Stage1_OpenSlotBtn},
    {"Stage1_FirstBox", TutorialIdent::Stage1_FirstBox},
    {"HUD_UpgradeBtn", TutorialIdent::HUD_UpgradeBtn},
    {"HUD_NextStageBtn", TutorialIdent::HUD_NextStageBtn},
    {"HUD_HitMenuBtn", TutorialIdent::HUD_HitMenuBtn},
    {"HUD_AbilityBtn", TutorialIdent::HUD_AbilityBtn},
    {"FirstAbilityBtn", TutorialIdent::FirstAbilityBtn},
    {"HUD_ShopBtn", TutorialIdent::HUD_ShopBtn},
    {"Shop_Suitcase102", TutorialIdent::Shop_Suitcase102},
    {"PageGacha_Click", TutorialIdent::PageGacha_Click},
    {"HUD_CostumeBtn", TutorialIdent::HUD_CostumeBtn},
    {"PageCostume_FirstItem", TutorialIdent::PageCostume_FirstItem},
    {"PopupCostume_Equip", TutorialIdent::PopupCostume_Equip},
    {"PageGach_Confirm", TutorialIdent::PageGach_Confirm},
    {"PopupSuitcaseDetail_Open", TutorialIdent::PopupSuitcaseDetail_Open},
    {"PageCostume_MergeBtn", TutorialIdent::PageCostume_MergeBtn},
    {"PageMerge_FirstItem", TutorialIdent::PageMerge_FirstItem},
    {"PageMerge_SecondItem", TutorialIdent::PageMerge_SecondItem},
    {"PageMerge_ThirdItem", TutorialIdent::PageMerge_ThirdItem},
    {"PageMerge_MergeBtn", TutorialIdent::PageMerge_MergeBtn},
    {"PopupUpgrade_FirstBtn", TutorialIdent::PopupUpgrade_FirstBtn},
    {"Machine_UpgradeBtn", TutorialIdent::Machine_UpgradeBtn},
    {"PopupUpgrade_CloseBtn", TutorialIdent::PopupUpgrade_CloseBtn},
    {"HUD_BoostBtn", TutorialIdent::HUD_BoostBtn},
    {"HUD_EventBtn", TutorialIdent::HUD_EventBtn},
    {"PageSeasonPass_EnterBtn", TutorialIdent::PageSeasonPass_EnterBtn},
    {"HUD_MissionRoot", TutorialIdent::HUD_MissionRoot},
    {"Stage10001_FirstSlot", TutorialIdent::Stage10001_FirstSlot},
    {"Stage10001_OpenSlotBtn", TutorialIdent::Stage10001_OpenSlotBtn},
    {"Stage10001_FirstBox", TutorialIdent::Stage10001_FirstBox},
    {"PopupMissionClear_CloseBtn", TutorialIdent::PopupMissionClear_CloseBtn},
    {"PageSeasonPass_PassBtn", TutorialIdent::PageSeasonPass_PassBtn},
    {"PageSeasonPass_CloseBtn", TutorialIdent::PageSeasonPass_CloseBtn},
    {"PageSeasonPass_MapBtn", TutorialIdent::PageSeasonPass_MapBtn},
    {"HUD_MissionBtn", TutorialIdent::HUD_MissionBtn},
    {"PageSeasonPass_Animator", TutorialIdent::PageSeasonPass_Animator},
    {"PageEventMap_EnterBtn", TutorialIdent::PageEventMap_EnterBtn},
    {"HUD_HelperBtn", TutorialIdent::HUD_HelperBtn},
}};

}  // namespace

// The match is exact and case-sensitive: "HUD_ShopBtn" gives 9, "hud_shopbtn" gives nothing.
// "None" is a known name and gives TutorialIdent::None.
std::optional<TutorialIdent> TutorialIdentFromName(std::string_view name) {
  for (const auto& [known, id] : kNames) {
    if (known == name) {
      return id;
    }
  }
  return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run. A number from outside
// the table, such as 40, gives an empty view.
std::string_view TutorialIdentName(TutorialIdent id) {
  for (const auto& [known, value] : kNames) {
    if (value == id) {
      return known;
    }
  }
  return {};
}
