/*
 * Copies the owner's position to the camera at creation, so it is right before the first frame,
 * and again in each LateUpdate to follow later moves.
 */
#include "core/root/snapshot_camera.h"

#include "engine/core/scene_object.h"

void SnapshotCamera::OnCreate() {
  camera_.SetPosition(Owner().Position());
}

void SnapshotCamera::LateUpdate(float deltaTime) {
  static_cast<void>(deltaTime);
  camera_.SetPosition(Owner().Position());
}
