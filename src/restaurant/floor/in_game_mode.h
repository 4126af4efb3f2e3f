#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class CameraComponent;
}

// A play mode: the scene component that runs one stage of main or event play. The restaurant
// floor derives from it.
class InGameMode : public engine::Component {
 public:
  virtual void Load() { LoadUI(); }
  virtual void UnLoad() { UnLoadUI(); }
  // Opens the stage's HUD (through the stage flow).
  virtual void LoadUI();
  // Unloads every screen and floating widget.
  virtual void UnLoadUI();

  // The camera control's bounds; the stage sets them from its floor.
  void SetCameraBound(float min_x, float min_y, float max_x, float max_y) {
    CameraMinX = min_x;
    CameraMinY = min_y;
    CameraMaxX = max_x;
    CameraMaxY = max_y;
  }
  void SetCameraBoundMinY(float value) { CameraMinY = value; }
  void SetCameraBoundMaxY(float value) { CameraMaxY = value; }
  float CameraMinX = 0.0f;
  float CameraMinY = 0.0f;
  float CameraMaxX = 0.0f;
  float CameraMaxY = 0.0f;

  // The world camera, set in the scene; full-screen pages switch it off while they are open.
  engine::Handle<engine::CameraComponent> MainCamera;
  // The world camera's pixel size, read when the mode wakes; the reward flight starts from its
  // centre.
  float CamPixelWidth = 0.0f;
  float CamPixelHeight = 0.0f;

 protected:
  void OnCreate() override;
};
