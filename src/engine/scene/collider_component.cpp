/*
 * Mirrors a component as an entry in the world's collider registry, from enable to disable. The
 * entry's id, the world pointer and the world's life token are set and cleared together, and later
 * changes reach the registry only while both the id and the token are valid.
 */
#include "engine/scene/collider_component.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"

namespace engine {

ColliderComponent::ColliderComponent(std::variant<BoxShape, CircleShape> shape)
    : shape_(std::move(shape)) {}

void ColliderComponent::SetShape(std::variant<BoxShape, CircleShape> shape) {
  shape_ = std::move(shape);
  if (IsRegistered()) {
    // The registry keeps shapes as given; a new shape needs a new entry.
    Unregister();
    Register();
  }
}

void ColliderComponent::SetOrder(int order) {
  // Stored even when unregistered, so the next registration picks it up.
  order_ = order;
  if (ColliderRegistry* registry = Registry()) {
    registry->SetOrder(id_, order);
  }
}

// The world pointer is raw, so the life token is checked before it is used; a world destroyed
// first yields null and callers skip their work.
ColliderRegistry* ColliderComponent::Registry() const {
  if (id_ == kNoCollider || worldLife_.expired()) {
    return nullptr;
  }
  return &world_->Colliders();
}

void ColliderComponent::OnEnable() {
  Register();
}

void ColliderComponent::OnDisable() {
  Unregister();
}

void ColliderComponent::LateUpdate(float /*deltaTime*/) {
  Sync();
}

void ColliderComponent::Register() {
  World* world = World::For(GetRuntime());
  if (world == nullptr) {
    Log().warn("Collider on '{}' has no world to register in; it cannot be tapped", Owner().Name());
    return;
  }
  const SceneObject& object = Owner();
  ColliderDesc desc;
  desc.shape = shape_;
  desc.position = object.Position().XY();
  desc.scale = object.LossyScale().XY();
  desc.tag = object.Tag();
  desc.order = order_;
  // The tag is read at the tap, so a tag changed after enabling still counts.
  desc.onClick = [self = Handle<ColliderComponent>(this)](const std::string&, Vec2 worldPos) {
    // The registry holds this closure, so it goes through a handle instead of a plain pointer to
    // the component.
    ColliderComponent* collider = self.Get();
    if (collider == nullptr || !collider->onClick_) {
      return;
    }
    // Called through a copy, since the callback may replace itself or destroy the component while
    // it runs.
    const ClickCallback callback = collider->onClick_;
    callback(collider->Owner().Tag(), worldPos);
  };
  desc.alive = [self = Handle<ColliderComponent>(this)] {
    return self && self->IsActiveAndEnabled();
  };
  world_ = world;
  worldLife_ = world->LifeToken();
  id_ = world->Colliders().Add(std::move(desc));
}

void ColliderComponent::Unregister() {
  if (ColliderRegistry* registry = Registry()) {
    registry->Remove(id_);
  }
  // Cleared after the removal, which needs the id, and also when the world is already gone.
  id_ = kNoCollider;
  world_ = nullptr;
  worldLife_.reset();
}

void ColliderComponent::Sync() {
  if (ColliderRegistry* registry = Registry()) {
    const SceneObject& object = Owner();
    registry->SetPosition(id_, object.Position().XY());
    registry->SetScale(id_, object.LossyScale().XY());
  }
}

}  // namespace engine
