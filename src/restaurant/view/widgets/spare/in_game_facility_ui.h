#pragma once

#include <string>

#include "engine/core/handle.h"
#include "restaurant/view/widgets/in_game_floating_ui.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class AnimatorComponent;
class Text;
}  // namespace engine

// Marks over a facility: the offer to add one and the hint to tap it. Both have the base
// widget's show and hide only.
class InGameFacilityAddUI : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/FacilityAddUI"};
};

class InGameFacilityClickUI : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/FacilityClickUI"};
};

// A facility's time in seconds with one decimal ("2.5s"), which pops half a second after it is
// given.
class InGameFacilityTimeUI : public InGameFloatingUI {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/TimeUI"};
  // The pop waits this long after ShowAni, in game time.
  static constexpr float kTweenDelay = 0.5f;
  // The state of `tween` that pops the time.
  static constexpr const char* kTweenState = "Pop";

  // Shows the time and pops it kTweenDelay seconds later.
  void ShowAni(float time);
  // Writes the stored time again.
  void OnPlay();
  static std::string TimeText(float time);

  engine::Handle<engine::Text> textTime;
  engine::Handle<engine::AnimatorComponent> tween;

 protected:
  void Update(float deltaTime) override;

 private:
  float time_ = 0.0f;
  float sinceShowAni_ = 0.0f;
  bool tweenDue_ = false;
};
