/*
 * Carries out tutorial steps that change the game or its interface and finish within StartEntity.
 * Each one looks up the system it needs, acts if that system is there, and calls Done() either
 * way, so a missing system skips the action without holding up the scenario. Apart from the time
 * scale step, they run the base StartEntity first. Ui and Hud do the lookups for the interface
 * steps.
 */
#include "tutorial/steps/tutorial_action_steps.h"

#include "core/root/game_root.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/big_integer.h"
#include "playerdata/user_data_system.h"
#include "tutorial/tutorial_map.h"
#include "tutorial/ui/popup_tutorial_boost_give.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"

namespace {

// Null while there is no game root; callers must test the result.
Varnholt::UISystem* Ui() {
  GameRoot* root = GameRoot::Existing();
  return root == nullptr ? nullptr : &root->UISystem();
}

HUDTotal* Hud() {
  Varnholt::UISystem* ui = Ui();
  return ui == nullptr ? nullptr : ui->GetUI<HUDTotal>();
}

// The HUD parts the tutorials switch together, in the order they are switched.
void ShowTutorialParts(HUDTotal& hud, bool shown) {
  hud.ShowShopRoot(shown);
  hud.ShowPackageArea(shown);
  hud.ShowMissionArea(shown);
  hud.ShowEventExit(shown);
  hud.ShowHitMenu(shown);
  hud.ShowHelper(shown);
  hud.ShowBoostBtn(shown);
}

}  // namespace

void TutorialEntityCloseAllPopup::StartEntity() {
  TutorialEntity::StartEntity();
  if (Varnholt::UISystem* ui = Ui()) {
    ui->ClosePopupAll();
  }
  Done();
}

void TutorialEntityFloatingUI::StartEntity() {
  TutorialEntity::StartEntity();
  if (Varnholt::UISystem* ui = Ui()) {
    ui->SetFloatingUIActiveAll(On);
  }
  Done();
}

void TutorialEntityHUDAniController::StartEntity() {
  TutorialEntity::StartEntity();
  if (HUDTotal* hud = Hud()) {
    // HideAll and ShowAll switch the HUD's own roots and then the shared tutorial parts.
    // ShowMission turns on one area and leaves the rest as it was, so it can follow HideAll to
    // show the missions alone.
    switch (hudstatus) {
      case Status::HideAll:
        hud->HideAll();
        ShowTutorialParts(*hud, false);
        break;
      case Status::ShowMission:
        hud->ShowMissionArea(true);
        break;
      case Status::ShowAll:
        hud->ShowTopRoot();
        hud->ShowBottomRoot();
        ShowTutorialParts(*hud, true);
        break;
    }
  }
  Done();
}

void TutorialEntityShowAbilityBtn::StartEntity() {
  TutorialEntity::StartEntity();
  if (HUDTotal* hud = Hud()) {
    hud->ShowAbilityBtn();
  }
  Done();
}

void TutorialEntityShowBoostBtn::StartEntity() {
  TutorialEntity::StartEntity();
  if (HUDTotal* hud = Hud()) {
    hud->ShowBoostBtn(isShow, true);
  }
  Done();
}

void TutorialEntityShowPopup::StartEntity() {
  TutorialEntity::StartEntity();
  Varnholt::UISystem* ui = Ui();
  if (ui != nullptr && popup == WaitPopups::TutorialBoostGive) {
    // The step does not wait for the popup: Done() below runs whether or not the player has closed
    // it. The callback can be handed null, so the popup is tested before Init().
    ui->OpenUI<PopupTutorialBoostGive>(
        [](PopupTutorialBoostGive* gift) {
          if (gift != nullptr) {
            gift->Init();
          }
        },
        {}, true);
  }
  Done();
}

void TutorialEntityShopFocus::StartEntity() {
  TutorialEntity::StartEntity();
  Varnholt::UISystem* ui = Ui();
  if (PageShop* shop = ui == nullptr ? nullptr : ui->GetUI<PageShop>()) {
    // The focus is set before OnShowAfter() so that the call already finds the new value.
    shop->FocusContents = focusType;
    shop->OnShowAfter();
  }
  Done();
}

void TutorialEntityGiveItem::StartEntity() {
  TutorialEntity::StartEntity();
  if (GameRoot* root = GameRoot::Existing()) {
    // The count is a plain int in the step and is widened here to the big number that rewards use.
    root->UserData().SetReward(itemType, itemIdx, engine::BigInteger(itemCnt), true);
  }
  Done();
}

void TutorialEntityTimeScale::StartEntity() {
  engine::Runtime& runtime = GetRuntime();
  // The map is told the present scale before it is overwritten, as it could not be read
  // afterwards. With a scale of 1 and gameSpeedValue 0, the map gets 1 and the game then runs at
  // 0. Without a map above this step the scale is still set.
  if (TutorialMap* map = Owner().GetComponentInParent<TutorialMap>(true)) {
    map->NoteTimeScaleChange(runtime.GetTime().timeScale);
  }
  runtime.SetTimeScale(gameSpeedValue);
  Done();
}

void TutorialEntityPlaySpeed::StartEntity() {
  TutorialEntity::StartEntity();
  Done();
}

void TutorialEntityInitPopup::StartEntity() {
  TutorialEntity::StartEntity();
  Done();
}

void TutorialEntityBottonBtnUnLock::StartEntity() {
  TutorialEntity::StartEntity();
  Done();
}
