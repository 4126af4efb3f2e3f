#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "tutorial/tutorial_ident.h"

namespace engine {
class SceneObject;
}

// Marks the object a tutorial step points at. Placed on a template with its id, it registers
// itself when created; added at run time, AddData gives the id and registers at once. The first
// live registration of an id wins.
class TutorialRegister : public engine::Component {
 public:
  // For a component added at run time: the id, the own object as the target, registered.
  void AddData(TutorialIdent id);

  TutorialIdent index = TutorialIdent::None;
  // What steps are handed; the component's own object when left empty.
  engine::Handle<engine::SceneObject> Target;

 protected:
  void OnCreate() override;

 private:
  void Register();
};
