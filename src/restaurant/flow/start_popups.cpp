#include "restaurant/flow/start_popups.h"

#include "restaurant/view/effect_system.h"
#include "restaurant/view/effects/effect_types.h"
#include "ui/framework/popups/popup_toastmessage.h"

void RegisterStartPopups(StartPopupOpeners& openers) {
  openers.Register(
      StartPopup::WelcomeToast,
      OpenOnStart<PopupToastmessage>(
          [](PopupToastmessage& toast, const StartPopupRequest&) { toast.ShowNewStage(); }));
  // The flash over the new stage: nothing waits for it, so the queue goes on at once.
  openers.Register(StartPopup::StageOpenEffect,
                   [](const StartPopupRequest&, std::function<void()> closed) {
                     if (GameRoot* root = GameRoot::Existing()) {
                       root->EffectSystem().Play<StageOpenEffect>(EffectSystem::ScreenCentre());
                     }
                     if (closed) {
                       closed();
                     }
                   });
}
