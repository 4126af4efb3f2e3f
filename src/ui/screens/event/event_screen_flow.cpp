/*
 * Opens event screens one after another, passing each continuation to the UI system as the
 * callback for when a screen closes. The setup callbacks accept a null screen, and then only the
 * setup is skipped.
 */
#include "ui/screens/event/event_screen_flow.h"

#include <utility>

#include "ui/framework/ui_system.h"
#include "ui/screens/event/event_popups.h"
#include "ui/screens/event/page_season_pass.h"
#include "ui/screens/event/popup_rapid_cat.h"
#include "ui/screens/helper/popup_helped_offline.h"

namespace event_screen_flow {

void OpenMissionClear(Varnholt::UISystem& ui, std::function<void()> closed) {
  // The popup may close after the UI system has gone, so the close callback holds a handle. In
  // that case the pass page is not opened and closed does not run.
  const engine::Handle<Varnholt::UISystem> service(&ui);
  ui.OpenUI<PopupEventMissionClear>(
      [](PopupEventMissionClear* popup) {
        if (popup != nullptr) {
          popup->ShowClear();
        }
      },
      [service, closed = std::move(closed)] {
        Varnholt::UISystem* live = service.Get();
        if (live == nullptr) {
          return;
        }
        live->OpenUI<PageSeasonPass>(
            [](PageSeasonPass* page) {
              if (page != nullptr) {
                page->SetList(true);
              }
            },
            closed);
      });
}

void OpenEventEnd(Varnholt::UISystem& ui, int theme, std::function<void()> closed) {
  ui.OpenUI<PopupEventEnd>(
      [theme](PopupEventEnd* popup) {
        if (popup != nullptr) {
          popup->Init(theme);
        }
      },
      std::move(closed));
}

void OpenHelpedOffline(Varnholt::UISystem& ui, std::function<void()> next) {
  if (PopupHelpedOffline* open = ui.GetUI<PopupHelpedOffline>();
      open != nullptr && open->IsOpen()) {
    // This replaces the callback of the open popup, so a continuation stored there earlier no
    // longer runs.
    open->OnUIHide = std::move(next);
    open->OnShowBefore();
    return;
  }
  ui.OpenUI<PopupHelpedOffline>({}, std::move(next));
}

void OpenRapidCat(Varnholt::UISystem& ui) {
  ui.OpenUI<PopupRapidCat>();
}

}  // namespace event_screen_flow
