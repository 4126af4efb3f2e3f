/*
 * Times a pointer's stay: Show restarts the clock, Update adds up game time and calls Hide once
 * the sum passes hideTime.
 */
#include "restaurant/view/widgets/spare/in_game_arrows.h"

#include "engine/core/scene_object.h"

void InGameFocusArrow::Show() {
  isHide = false;
  shownFor_ = 0.0f;
  Owner().SetActive(true);
}

void InGameFocusArrow::Hide() {
  isHide = true;
  Owner().SetActive(false);
}

void InGameFocusArrow::Update(float deltaTime) {
  InGameFloatingUI::Update(deltaTime);
  if (!Owner().ActiveSelf()) {
    return;
  }
  shownFor_ += deltaTime;
  if (shownFor_ > hideTime) {
    Hide();
  }
}
