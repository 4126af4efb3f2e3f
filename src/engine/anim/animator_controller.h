#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_clip.h"

namespace engine {

// A way out of a state. It is taken when all of its conditions hold: its trigger is set (the
// trigger is then used up) and the state's normalised time has reached the exit time. A
// transition needs at least one of the two; one with neither is never taken.
struct AnimTransition {
  std::string to;
  std::string trigger;
  std::optional<float> exitTime;
};

struct AnimState {
  std::string name;
  // A state without a clip has a length of 0: its normalised time is 1 from its first frame.
  std::shared_ptr<const AnimClip> clip;
  float speed = 1.0f;
  std::vector<AnimTransition> transitions;
};

struct AnimLayer {
  std::string name;
  std::vector<AnimState> states;
  // Entered when the animator starts or is reset; empty means the first state.
  std::string defaultState;
  // Checked before the current state's own transitions, from whatever state the layer is in
  // (except the state a transition leads to, which is never re-entered this way).
  std::vector<AnimTransition> anyStateTransitions;

  int FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
      if (states[i].name == stateName) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
};

// The shape of an animation state machine, shared by every animator that plays it.
struct AnimatorController {
  std::vector<AnimLayer> layers;
  std::vector<std::string> triggers;
};

}  // namespace engine
