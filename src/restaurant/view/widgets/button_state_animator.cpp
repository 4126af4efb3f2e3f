/*
 * Builds a one-layer animator controller whose three states differ only in tint and scale. Each
 * call to Controller makes fresh clips from Still and then reshapes the pressed one.
 */
#include "restaurant/view/widgets/button_state_animator.h"

#include <utility>

#include "engine/anim/animator_controller.h"
#include "engine/render/color.h"

namespace ButtonStateAnimator {
namespace {

constexpr engine::Color kOn{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kOff{0.55f, 0.55f, 0.55f, 1.0f};
constexpr float kPressSeconds = 0.12f;
constexpr float kPressScale = 0.94f;

// Both colour and scale get a key at time 0, so entering a state sets both, whatever the previous
// clip left.
std::shared_ptr<engine::AnimClip> Still(const char* name, engine::Color color) {
  auto clip = std::make_shared<engine::AnimClip>();
  clip->name = name;
  clip->color = {{0.0f, color}};
  clip->scale = {{0.0f, {1.0f, 1.0f, 1.0f}}};
  return clip;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> Controller() {
  auto pressed = Still(kPressed, kOn);
  pressed->length = kPressSeconds;
  // The button drops to 0.94 of its size at once and is back to full size at 0.12 seconds; z stays
  // at 1.
  pressed->scale = {{0.0f, {kPressScale, kPressScale, 1.0f}}, {kPressSeconds, {1.0f, 1.0f, 1.0f}}};

  engine::AnimLayer layer;
  layer.name = "Base";
  layer.defaultState = kNormal;
  layer.states.push_back({kNormal, Still(kNormal, kOn), 1.0f, {}});
  layer.states.push_back({kPressed, pressed, 1.0f, {engine::AnimTransition{kNormal, "", 1.0f}}});
  layer.states.push_back({kDisabled, Still(kDisabled, kOff), 1.0f, {}});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->layers.push_back(std::move(layer));
  return controller;
}

}  // namespace ButtonStateAnimator
