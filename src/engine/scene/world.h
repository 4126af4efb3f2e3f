#pragma once

#include <memory>

#include "engine/core/handle.h"
#include "engine/world/collider_registry.h"

namespace engine {

class CameraComponent;
class Runtime;

// The world side of one runtime: the colliders that taps pick from and the main camera. Made
// by whoever sets the game up, next to the runtime, and reached from components through
// World::For. Components look it up on every use instead of keeping it, so a world that goes
// before its runtime's objects leaves them harmless. Main thread only.
class World {
 public:
  explicit World(Runtime& runtime);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world made for a runtime, if any (the newest when there are several).
  static World* For(const Runtime& runtime);
  // The world of Runtime::Current(), if any.
  static World* Current();
  // The main camera of the current world; null when there is none.
  static CameraComponent* MainCamera();

  Runtime& GetRuntime() const { return runtime_; }
  ColliderRegistry& Colliders() { return colliders_; }
  const ColliderRegistry& Colliders() const { return colliders_; }

  CameraComponent* GetMainCamera() const { return mainCamera_.Get(); }
  // Null clears it; the next camera enabled then takes the place.
  void SetMainCamera(CameraComponent* camera);

  // Lets a component tell later whether this world still exists.
  std::weak_ptr<const int> LifeToken() const { return life_; }

 private:
  Runtime& runtime_;
  ColliderRegistry colliders_;
  Handle<CameraComponent> mainCamera_;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace engine
