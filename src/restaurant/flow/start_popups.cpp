/*
 * Fills the table of start-of-play openers, one entry for each kind of start popup. Most screens
 * go through OpenOnStart with a small filler that runs on the loaded screen, while the package
 * offer and the stage flash have openers written out here. In either form the opener has to see to
 * it that closed runs, since the queue waits for that call before it goes on.
 */
#include "restaurant/flow/start_popups.h"

#include "restaurant/view/effect_system.h"
#include "restaurant/view/effects/effect_types.h"
#include "tutorial/ui/page_play_guide.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/screens/event/page_season_pass.h"
#include "ui/screens/helper/popup_helped_offline.h"
#include "ui/screens/offline/popup_offline_reward.h"
#include "ui/screens/shop/package_offer.h"

void RegisterStartPopups(StartPopupOpeners& openers) {
  openers.Register(
      StartPopup::WelcomeToast,
      OpenOnStart<PopupToastmessage>(
          [](PopupToastmessage& toast, const StartPopupRequest&) { toast.ShowNewStage(); }));
  openers.Register(StartPopup::PlayGuide, PlayGuideStartOpener());
  openers.Register(StartPopup::OfflineReward,
                   OpenOnStart<PopupOfflineReward>(
                       [](PopupOfflineReward& popup, const StartPopupRequest& request) {
                         // OpenOnStart keeps its own copy of the request, so seconds is still
                         // valid when the screen loads later.
                         popup.Set(request.seconds);
                       }));
  openers.Register(StartPopup::PackageOffer,
                   [](const StartPopupRequest& request, std::function<void()> closed) {
                     GameRoot* root = GameRoot::Existing();
                     // With no root the offer cannot open, so closed runs here; otherwise the
                     // queue would stay on this entry.
                     if (root == nullptr) {
                       if (closed) {
                         closed();
                       }
                       return;
                     }
                     package_offer::Open(*root, request.packageIdx, std::move(closed));
                   });
  // The flash over the new stage: nothing waits for it, so the queue goes on at once.
  openers.Register(StartPopup::StageOpenEffect,
                   [](const StartPopupRequest&, std::function<void()> closed) {
                     if (GameRoot* root = GameRoot::Existing()) {
                       root->EffectSystem().Play<StageOpenEffect>(EffectSystem::ScreenCentre());
                     }
                     // Stands outside the root check: without a root the flash is skipped, yet the
                     // entry still hands over.
                     if (closed) {
                       closed();
                     }
                   });
  openers.Register(StartPopup::HelpedOffline, OpenOnStart<PopupHelpedOffline>());
  openers.Register(StartPopup::SeasonPass,
                   OpenOnStart<PageSeasonPass>([](PageSeasonPass& page, const StartPopupRequest&) {
                     page.SetList(false);
                   }));
}
