/*
 * Maps the screen names used by tutorial wait steps to the concrete screen classes. GetUI is a
 * template over the class, so the run-time value has to pass through a switch to pick the
 * instantiation.
 */
#include "tutorial/steps/tutorial_wait_screens.h"

#include <utility>

#include "engine/log/log.h"
#include "tutorial/ui/popup_tutorial_boost_give.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/abilities/popup_ability.h"
#include "ui/screens/collection/page_costume.h"
#include "ui/screens/collection/page_gacha.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/collection/popup_costume_detail.h"
#include "ui/screens/collection/popup_suitcase_detail.h"
#include "ui/screens/hitmenu/popup_hit_menu.h"
#include "ui/screens/progress/progress_popups.h"

// The waiter is moved into the one GetUI call that runs. The switch has no default, so a new enum
// value needs its own case here; until then it falls through to the warning and returns null.
Varnholt::UIBase* LookUpTutorialScreen(Varnholt::UISystem& ui,
                                       TutorialEntityWaitUIBase::UIBaseType type,
                                       std::function<void(Varnholt::UIBase*)> waiter) {
  using Type = TutorialEntityWaitUIBase::UIBaseType;
  switch (type) {
    case Type::PopupHitMenu:
      return ui.GetUI<PopupHitMenu>(std::move(waiter));
    case Type::PopupAbility:
      return ui.GetUI<PopupAbility>(std::move(waiter));
    case Type::PageShop:
      return ui.GetUI<PageShop>(std::move(waiter));
    case Type::PageCostume:
      return ui.GetUI<PageCostume>(std::move(waiter));
    case Type::PopupHelper:
      return ui.GetUI<PopupHelper>(std::move(waiter));
    case Type::PopupTutorialBoostGive:
      return ui.GetUI<PopupTutorialBoostGive>(std::move(waiter));
    case Type::PopupCostumeDetail:
      return ui.GetUI<PopupCostumeDetail>(std::move(waiter));
    case Type::PageGacha:
      return ui.GetUI<PageGacha>(std::move(waiter));
    case Type::PopupSuitcaseDetail:
      return ui.GetUI<PopupSuitCaseDetail>(std::move(waiter));
    // Stands for no screen: a step that waits for it holds its scenario until skipped.
    case Type::PopupMissionClear:
      break;
  }
  // Reached with the waiter unused, so nothing will call the step back later; the log line is the
  // only sign of why the scenario stands still.
  engine::Log().warn("A tutorial step waits for screen {}, which is bound to no screen",
                     static_cast<int>(type));
  return nullptr;
}
