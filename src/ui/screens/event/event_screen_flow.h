#pragma once

#include <functional>

namespace Varnholt {
class UISystem;
}  // namespace Varnholt

// The screens the game root and the event system open in a row, each handing over to closed
// (or next) when the last of them closes.
namespace event_screen_flow {

// The cleared mission's popup, then the pass page with the new row animated.
void OpenMissionClear(Varnholt::UISystem& ui, std::function<void()> closed);
// The event-end popup of the theme played.
void OpenEventEnd(Varnholt::UISystem& ui, int theme, std::function<void()> closed);
// The helpers' gifts; a popup already open shows again and continues with next when it hides.
void OpenHelpedOffline(Varnholt::UISystem& ui, std::function<void()> next);
// The rapid-cat offer, when a rapid cat waits.
void OpenRapidCat(Varnholt::UISystem& ui);

}  // namespace event_screen_flow
