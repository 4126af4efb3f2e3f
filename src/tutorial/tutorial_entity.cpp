/*
 * Shows a step's activeList objects at its start and hides them when it is done, passing over
 * handles whose object has gone and objects already in the wanted state.
 */
#include "tutorial/tutorial_entity.h"

#include "engine/core/scene_object.h"

void TutorialEntity::StartEntity() {
  for (const engine::Handle<engine::SceneObject>& shown : activeList) {
    if (engine::SceneObject* object = shown.Get(); object != nullptr && !object->ActiveSelf()) {
      object->SetActive(true);
    }
  }
}

void TutorialEntity::Done() {
  for (const engine::Handle<engine::SceneObject>& shown : activeList) {
    if (engine::SceneObject* object = shown.Get(); object != nullptr && object->ActiveSelf()) {
      object->SetActive(false);
    }
  }
  Complete = true;
}
