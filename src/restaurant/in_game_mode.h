#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class CameraComponent;
}

// A play mode: the scene component that runs one stage of main or event play. The restaurant
// floor derives from it; so far no mode sets a floor up.
class InGameMode : public engine::Component {
 public:
  virtual void Load() { LoadUI(); }
  virtual void UnLoad() { UnLoadUI(); }
  // Opens the stage's HUD.
  virtual void LoadUI();
  // Unloads every screen and floating widget.
  virtual void UnLoadUI();

  // The world camera, set in the scene; full-screen pages switch it off while they are open.
  engine::Handle<engine::CameraComponent> MainCamera;
  // The world camera's pixel size, read when the mode wakes; the reward flight starts from its
  // centre.
  float CamPixelWidth = 0.0f;
  float CamPixelHeight = 0.0f;

 protected:
  void OnCreate() override;
};
