/*
 * Keeps a process-wide list of live worlds so that one can be found from its runtime. The
 * constructor adds a world and the destructor removes it; lookups search the list each time, so a
 * destroyed world is no longer found.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/scene/camera_component.h"

namespace engine {
namespace {

std::vector<World*>& Worlds() {
  static std::vector<World*> worlds;
  return worlds;
}

}  // namespace

World::World(Runtime& runtime) : runtime_(runtime) {
  Worlds().push_back(this);
}

World::~World() {
  std::erase(Worlds(), this);
}

World* World::For(const Runtime& runtime) {
  const auto& worlds = Worlds();
  // Newest first: with two worlds on one runtime the later wins, and once it is destroyed the
  // earlier is found again.
  for (auto it = worlds.rbegin(); it != worlds.rend(); ++it) {
    if (&(*it)->runtime_ == &runtime) {
      return *it;
    }
  }
  return nullptr;
}

World* World::Current() {
  const Runtime* runtime = Runtime::Current();
  return runtime != nullptr ? For(*runtime) : nullptr;
}

CameraComponent* World::MainCamera() {
  const World* world = Current();
  return world != nullptr ? world->GetMainCamera() : nullptr;
}

void World::SetMainCamera(CameraComponent* camera) {
  mainCamera_ = Handle<CameraComponent>(camera);
}

}  // namespace engine
