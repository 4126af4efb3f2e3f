#pragma once

#include "engine/anim/animator.h"
#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}

// The observer on an in-world widget's animator states: when "Hide" is left and the
// animator's object carries a widget, the object is switched off. A widget's Hide plays
// "Hide"; this ends it.
class FloatingUIStateMachine {
 public:
  // Places the observer on the animator that plays for object; returns its listener id.
  static engine::AnimListenerId Attach(engine::Animator& animator,
                                       engine::Handle<engine::SceneObject> object);
  static void OnStateExit(engine::SceneObject* object, const engine::AnimStateInfo& state);
};
