/*
 * Fills the popup with the working helper's look, then keeps it current through two subscriptions:
 * one writes the remaining time, the other closes the popup once the invited helper turns
 * negative. Both sit in disposables, emptied before each showing and on disable.
 */
#include "ui/screens/helper/popup_helper_info.h"

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/user_data_system.h"
#include "systems/helper_system.h"
#include "ui/screens/event/screen_texts.h"
#include "ui/screens/helper/item_helper.h"

void PopupHelperInfo::OnDisable() {
  disposables.Clear();
  UIBase::OnDisable();
}

void PopupHelperInfo::OnShowBefore() {
  UIBase::OnShowBefore();
  disposables.Clear();
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  HelperData& helper = root->UserData().HelperData;
  // Helper rows are counted from 1; 0 and below are nobody.
  if (helper.InviteHelperProperty.Value() >= 1) {
    HelperLook{HelperCostume, Costumes, HelperName}.Show(helper.InviteHelperProperty.Value());
  }
  // Without a reset time there is no countdown, and the text keeps what it had.
  if (helper.ResetTime.Ticks() != 0) {
    disposables.Add(root->HelperSystem().ResetTimeProperty.Subscribe([this](const int& seconds) {
      screen_texts::Set(RemainTime, Varnholt::Utility::GetTimeStringFormattingShort(seconds));
    }));
  }
  const engine::Handle<PopupHelperInfo> self(this);
  disposables.Add(helper.InviteHelperProperty.Subscribe([self](const int& invited) {
    if (invited >= 0) {
      return;
    }
    // The stay is over (or was before the popup came up): nothing is left to show.
    if (GameRoot* live = GameRoot::Existing()) {
      // Hiding waits for the end of the frame because the stay may already be over during
      // OnShowBefore, before the popup is fully up.
      live->WaitEndFrameCallback([self] {
        if (PopupHelperInfo* popup = self.Get(); popup != nullptr && popup->IsOpen()) {
          popup->Hide();
        }
      });
    }
  }));
}
