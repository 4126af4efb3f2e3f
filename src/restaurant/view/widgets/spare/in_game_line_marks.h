#pragma once

#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

// Marks a machine line can carry. Nothing on the floor loads them today: each keeps its address
// and the base widget's show and hide, so a later owner only has to load and anchor it.

// A featured-dish timer badge over a machine line.
class InGameMainMenu : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/MainMenu", false, true};
};

// The pointer at the next machine to buy.
class InGameNextSlotGuide : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/NextSlotGuide", false, true};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{1};
};

// The bubble over the next machine to buy on the first stage; a tap on any line closes it with
// the animated hide.
class InGameNextSlotGuideFeedback : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/NextSlotGuideFeedback"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{6};
};

// A label with a machine line's condition.
class InGameSlotCondition : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/SlotCondition"};
};
