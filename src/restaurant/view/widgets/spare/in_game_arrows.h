#pragma once

#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

// A plain pointer over the floor; it has the base widget's show and hide only.
class InGameArrow : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/Arrow"};
};

// A pointer that draws the eye to a spot for a moment: each show keeps it up for hideTime
// seconds of game time, then it goes by itself.
class InGameFocusArrow : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/FocusArrow"};

  void Show() override;
  void Hide() override;

  float hideTime = 3.0f;

 protected:
  void Update(float deltaTime) override;

 private:
  float shownFor_ = 0.0f;
};
