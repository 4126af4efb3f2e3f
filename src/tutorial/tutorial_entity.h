#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}

// One step of a tutorial scenario. The runner activates the step's object, calls StartEntity
// once and moves on when Complete is set; the step kinds derive from this.
class TutorialEntity : public engine::Component {
 public:
  bool Complete = false;
  // Objects of the scenario shown while the step runs (the speech box, the dim, the pointer).
  std::vector<engine::Handle<engine::SceneObject>> activeList;

  // Shows every hidden object of activeList.
  virtual void StartEntity();
  // Hides every shown object of activeList and completes the step.
  virtual void Done();
  // The scenario ends before this step finished (skipped, or ended from outside): the step
  // puts back what it moved out of its place. Safe to call more than once.
  virtual void Abandon() {}
};
