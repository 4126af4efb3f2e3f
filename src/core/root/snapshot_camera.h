#pragma once

#include "engine/core/component.h"
#include "engine/world/ortho_camera.h"

// The root's off-screen camera that pictures one object on its own render layer (the
// costume pictures). It is never the world's camera and draws nothing of the floor; it looks
// from where its object stands.
class SnapshotCamera : public engine::Component {
 public:
  static constexpr const char* kObjectName = "Snapshot Camera";
  static constexpr const char* kRenderLayer = "SnapShot";

  engine::OrthoCamera& Camera() { return camera_; }
  const engine::OrthoCamera& Camera() const { return camera_; }

 protected:
  void OnCreate() override;
  void LateUpdate(float deltaTime) override;

 private:
  engine::OrthoCamera camera_;
};
