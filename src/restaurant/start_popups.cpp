/*
 * Registers one start-of-play opener, the toast, which is told to show the new stage once loaded.
 */
#include "restaurant/start_popups.h"

#include "ui/framework/popups/popup_toastmessage.h"

void RegisterStartPopups(StartPopupOpeners& openers) {
  openers.Register(
      StartPopup::WelcomeToast,
      OpenOnStart<PopupToastmessage>(
          [](PopupToastmessage& toast, const StartPopupRequest&) { toast.ShowNewStage(); }));
}
