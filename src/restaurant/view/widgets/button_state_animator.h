#pragma once

#include <memory>

namespace engine {
struct AnimatorController;
}  // namespace engine

// The looks of a floor widget's button as animator states: "Normal", a short "Pressed" dip that
// returns to "Normal", and a greyed "Disabled". A hold-to-repeat button plays them itself when
// it is pressed or its interactable flag changes.
namespace ButtonStateAnimator {

inline constexpr const char* kNormal = "Normal";
inline constexpr const char* kPressed = "Pressed";
inline constexpr const char* kDisabled = "Disabled";

std::shared_ptr<const engine::AnimatorController> Controller();

}  // namespace ButtonStateAnimator
