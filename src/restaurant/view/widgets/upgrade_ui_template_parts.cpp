/*
 * Adds ready-made animation to nodes that a template builder has already created. A button only
 * needs an animator with the shared button states, while a value text gets an effect and an
 * animator on its own node, and the panel then lists the effect.
 */
#include "restaurant/view/widgets/upgrade_ui_template_parts.h"

#include <memory>
#include <utility>

#include "engine/anim/animator_controller.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/view/effects/text_effects.h"
#include "restaurant/view/widgets/button_state_animator.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"

namespace UpgradeUITemplateParts {
namespace {

constexpr float kValuePopSeconds = 0.25f;
constexpr float kValuePopScale = 1.2f;

// At rest, and a pop of the text that returns to rest.
std::shared_ptr<const engine::AnimatorController> ValueAnimator() {
  auto rest = std::make_shared<engine::AnimClip>();
  rest->name = "Idle";
  // The one key at time 0 states full size, so rest does not depend on where the pop stopped.
  rest->scale = {{0.0f, {1.0f, 1.0f, 1.0f}}};
  auto pop = std::make_shared<engine::AnimClip>();
  pop->name = IconTextEffect::kShowState;
  pop->length = kValuePopSeconds;
  pop->scale = {{0.0f, {kValuePopScale, kValuePopScale, 1.0f}},
                {kValuePopSeconds, {1.0f, 1.0f, 1.0f}}};
  engine::AnimLayer layer;
  layer.name = "Base";
  layer.defaultState = "Idle";
  layer.states.push_back({"Idle", rest, 1.0f, {}});
  // The empty condition and the 1.0 exit time bring the pop back to "Idle" once its 0.25 s have
  // run.
  layer.states.push_back(
      {IconTextEffect::kShowState, pop, 1.0f, {engine::AnimTransition{"Idle", "", 1.0f}}});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->layers.push_back(std::move(layer));
  return controller;
}

}  // namespace

void AddButtonStates(engine::SceneObject& button) {
  button.AddComponent<engine::AnimatorComponent>(ButtonStateAnimator::Controller());
}

// Call it once per label, after the label sits on its node: each call adds two components there
// and one more entry to the panel's list.
void AddValueAnim(InGameUpgradeUI& ui, engine::Text& label) {
  engine::SceneObject& node = label.Owner();
  auto& effect = node.AddComponent<IconTextEffect>();
  effect.text = engine::Handle<engine::Text>(&label);
  effect.ani = engine::Handle<engine::AnimatorComponent>(
      &node.AddComponent<engine::AnimatorComponent>(ValueAnimator()));
  ui.valueAnim.emplace_back(&effect);
}

}  // namespace UpgradeUITemplateParts
