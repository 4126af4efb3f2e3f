#pragma once

#include <functional>

#include "tutorial/steps/tutorial_wait_steps.h"

namespace Varnholt {
class UISystem;
class UIBase;
}  // namespace Varnholt

// The screen a wait step names: its instance when there is one; otherwise the waiter is kept
// and called at that screen's next show. Null (and the waiter dropped) for a name bound to no
// screen.
Varnholt::UIBase* LookUpTutorialScreen(Varnholt::UISystem& ui,
                                       TutorialEntityWaitUIBase::UIBaseType type,
                                       std::function<void(Varnholt::UIBase*)> waiter);
