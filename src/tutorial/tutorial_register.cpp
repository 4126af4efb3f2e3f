#include "tutorial/tutorial_register.h"

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "tutorial/tutorial_system.h"

void TutorialRegister::AddData(TutorialIdent id) {
  index = id;
  Target = Owner().GetHandle();
  Register();
}

void TutorialRegister::OnCreate() {
  if (!Target) {
    Target = Owner().GetHandle();
  }
  Register();
}

void TutorialRegister::Register() {
  // An object without an id is no target; it would only fill the None entry.
  if (index == TutorialIdent::None) {
    return;
  }
  if (GameRoot* root = GameRoot::Existing()) {
    root->TutorialSystem().AddRegister(index, *this);
  }
}
