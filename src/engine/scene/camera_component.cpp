/*
 * Keeps a camera and its scene object at the same position and handles which camera is the world's
 * main one. Two cameras can be in play: the component's own, and the one inside the pan and zoom
 * control, which takes over for all queries once that control exists. The sync after each late
 * update decides which side follows the other.
 */
#include "engine/scene/camera_component.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"

namespace engine {

CameraComponent::~CameraComponent() = default;

OrthoCamera& CameraComponent::Camera() {
  return panZoom_ ? panZoom_->Camera() : camera_;
}

const OrthoCamera& CameraComponent::Camera() const {
  return panZoom_ ? panZoom_->Camera() : camera_;
}

PanZoomCamera* CameraComponent::EnablePanZoom(PanZoomSettings settings) {
  if (panZoom_) {
    return panZoom_.get();
  }
  World* world = World::For(GetRuntime());
  if (world == nullptr) {
    Log().error("Camera on '{}': pan and zoom need a world for their taps", Owner().Name());
    return nullptr;
  }
  panZoom_ =
      std::make_unique<PanZoomCamera>(GetRuntime().GetTweens(), world->Colliders(), settings);
  OrthoCamera& moved = panZoom_->Camera();
  moved.SetViewportPixels(camera_.PixelWidth(), camera_.PixelHeight());
  moved.SetPosition(camera_.Position());
  // Forgetting the last synced position makes the next sync count as a move by code, so the new
  // camera starts at the object rather than pulling the object to itself.
  syncedPosition_.reset();
  Sync();
  return panZoom_.get();
}

void CameraComponent::SetViewportPixels(int width, int height) {
  // The component's own camera is kept up to date as well, since the control copies its pixel size
  // when it is created.
  camera_.SetViewportPixels(width, height);
  if (panZoom_) {
    panZoom_->Camera().SetViewportPixels(width, height);
  }
}

bool CameraComponent::IsMain() const {
  const World* world = World::For(GetRuntime());
  return world != nullptr && world->GetMainCamera() == this;
}

void CameraComponent::MakeMain() {
  if (World* world = World::For(GetRuntime())) {
    world->SetMainCamera(this);
  }
}

void CameraComponent::OnEnable() {
  World* world = World::For(GetRuntime());
  if (world != nullptr && world->GetMainCamera() == nullptr) {
    world->SetMainCamera(this);
  }
  Sync();
}

void CameraComponent::OnDisable() {
  World* world = World::For(GetRuntime());
  // Only the current main camera clears the slot; another camera that took over stays main.
  if (world != nullptr && world->GetMainCamera() == this) {
    world->SetMainCamera(nullptr);
  }
}

void CameraComponent::LateUpdate(float /*deltaTime*/) {
  Sync();
}

void CameraComponent::Sync() {
  SceneObject& object = Owner();
  const Vec3 objectPosition = object.Position();
  OrthoCamera& camera = Camera();
  // An exact comparison: if the last sync left the object at x 3 and a script put it at 5, the
  // camera jumps to 5, dropping any pan made since.
  const bool movedByCode = !syncedPosition_ || !(objectPosition == *syncedPosition_);
  if (!panZoom_ || movedByCode) {
    camera.SetPosition(objectPosition);
  } else {
    object.SetPosition(camera.Position());
  }
  // Read back from the object, because the next comparison is against what the object reports.
  syncedPosition_ = object.Position();
}

Vec2 CameraComponent::WorldToScreen(Vec3 world) const {
  return Camera().WorldToScreen(world.XY());
}

Vec3 CameraComponent::ScreenToWorld(Vec2 screen) const {
  return Vec3(Camera().ScreenToWorld(screen), 0.0f);
}

}  // namespace engine
