/*
 * Switches a floating widget's object off once its animator leaves the hide state, by way of a
 * listener that Attach places on the animator.
 */
#include "ui/framework/floating_ui_state_machine.h"

#include <string_view>

#include "engine/core/scene_object.h"
#include "ui/framework/ui_base.h"

namespace {
constexpr std::string_view kStateHide = "Hide";
}  // namespace

engine::AnimListenerId FloatingUIStateMachine::Attach(engine::Animator& animator,
                                                      engine::Handle<engine::SceneObject> object) {
  engine::AnimatorListener listener;
  // Captures the handle instead of a pointer, so an object destroyed before the state ends arrives
  // in OnStateExit as null and is ignored.
  listener.onExit = [object](const engine::AnimStateInfo& state) {
    OnStateExit(object.Get(), state);
  };
  return animator.Subscribe(std::move(listener));
}

void FloatingUIStateMachine::OnStateExit(engine::SceneObject* object,
                                         const engine::AnimStateInfo& state) {
  if (object == nullptr || !state.IsName(kStateHide)) {
    return;
  }
  if (object->GetComponent<Varnholt::IFloatingUI>() != nullptr && object->ActiveSelf()) {
    object->SetActive(false);
  }
}
