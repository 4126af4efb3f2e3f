#pragma once

#include <memory>
#include <variant>

#include "engine/core/component.h"
#include "engine/world/collider_registry.h"

namespace engine {

class World;

// A 2D box or circle on its object that taps can hit: registered in its world's collider
// registry while the component is active and enabled, and kept at the object's world position
// and scale each frame. A tap on it calls the click callback with the object's tag (as it is
// at the tap) and the tap's world position. Disabling the component (or hiding its object)
// takes it out of picking, so a tap reaches what lies behind it.
class ColliderComponent : public Component {
 public:
  explicit ColliderComponent(std::variant<BoxShape, CircleShape> shape = BoxShape{});

  const std::variant<BoxShape, CircleShape>& Shape() const { return shape_; }
  void SetShape(std::variant<BoxShape, CircleShape> shape);
  // In front of colliders with lower orders; see ColliderRegistry.
  int Order() const { return order_; }
  void SetOrder(int order);
  void SetOnClick(ClickCallback onClick) { onClick_ = std::move(onClick); }

  bool IsRegistered() const { return id_ != kNoCollider; }
  ColliderId Id() const { return id_; }
  // Moves the collider to where its object stands now (done each frame on its own).
  void Sync();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate(float deltaTime) override;

 private:
  ColliderRegistry* Registry() const;
  void Register();
  void Unregister();

  std::variant<BoxShape, CircleShape> shape_;
  int order_ = 0;
  ClickCallback onClick_;
  ColliderId id_ = kNoCollider;
  std::weak_ptr<const int> worldLife_;
  World* world_ = nullptr;
};

}  // namespace engine
