#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/handle.h"

namespace engine {
class Assets;
class Runtime;
class SceneObject;
}  // namespace engine

namespace Varnholt {

// One container object per in-world widget class under the world canvas, so a whole class
// can be stacked, shown, hidden or closed at once. Containers are stacked by their class's
// depth: after every other child of the world canvas, a higher depth over a lower one.
class FloatingContainers {
 public:
  using DepthLookup = std::function<int(std::type_index)>;

  // The container of a class; null when the class has none yet.
  engine::SceneObject* Find(std::type_index type) const;
  // A new container named after the class, a child of parent (a root when null), at world
  // position zero and scale one.
  engine::SceneObject& Create(std::type_index type, std::string name, int depth,
                              engine::Runtime& runtime, engine::SceneObject* parent);
  // The depth a class's container was made with; 0 for a class without one.
  int DepthOf(std::type_index type) const;

  // Moves the containers of depth above 0 to the end of their parent, in ascending depth
  // (equal depths in the order their containers were made).
  void UpdateDepth(const DepthLookup& depthOf) const;
  void SetActiveAll(bool value) const;
  // Releases every widget through the loader (destroys what it did not make) and destroys
  // the containers.
  void ReleaseAll(engine::Assets& assets);

  bool Empty() const { return containers_.empty(); }
  std::size_t Count() const { return containers_.size(); }

 private:
  struct Container {
    std::type_index type;
    int depth = 0;
    engine::Handle<engine::SceneObject> object;
  };

  std::vector<Container> containers_;
};

// Releases an instance through the loader that made it, or destroys it when the loader did
// not make it.
void ReleaseOrDestroy(engine::Assets& assets, engine::SceneObject& object);

}  // namespace Varnholt
