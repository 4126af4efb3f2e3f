#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_system.h"
#include "engine/world/ortho_camera.h"
#include "engine/world/pan_zoom_camera.h"

namespace engine {

// The world camera on a scene object. Alone, the camera follows its object. With the player's
// pan and zoom switched on, the control moves the camera and the object follows it, except
// when code moved the object since the last frame: then the camera jumps there. Taps through
// the control reach the colliders of the object's world.
//
// The first camera enabled while its world has no main camera becomes the main one; it stops
// being main when it is disabled. It also shows world-space canvases where the world is
// (UiSystem::SetWorldView).
class CameraComponent : public Component, public UiWorldView {
 public:
  CameraComponent() = default;
  ~CameraComponent() override;

  OrthoCamera& Camera();
  const OrthoCamera& Camera() const;
  // Null until EnablePanZoom; needs the object's world.
  PanZoomCamera* PanZoom() const { return panZoom_.get(); }
  PanZoomCamera* EnablePanZoom(PanZoomSettings settings = {});

  // The renderer's screen size, which the view's width follows.
  void SetViewportPixels(int width, int height);
  bool IsMain() const;
  void MakeMain();

  // Brings camera and object together now (done each frame on its own).
  void Sync();

  Vec2 WorldToScreen(Vec3 world) const override;
  Vec3 ScreenToWorld(Vec2 screen) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate(float deltaTime) override;

 private:
  OrthoCamera camera_;
  std::unique_ptr<PanZoomCamera> panZoom_;
  // Where the object was left at the last sync, to tell code's moves from the control's.
  std::optional<Vec3> syncedPosition_;
};

}  // namespace engine
