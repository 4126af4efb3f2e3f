/*
 * Keeps a list of container objects keyed by widget type and stacks, shows or clears them
 * together. Create adds the entry that Find, DepthOf and the group operations then work on. The
 * list holds handles and does not keep the objects alive, so each use checks that the object still
 * exists.
 */
#include "ui/framework/floating_containers.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace Varnholt {

void ReleaseOrDestroy(engine::Assets& assets, engine::SceneObject& object) {
  const engine::Handle<engine::SceneObject> handle = object.GetHandle();
  if (assets.Owns(handle)) {
    assets.Release(handle);
  } else {
    engine::Destroy(object);
  }
}

// Null also when the type has an entry whose object has since been destroyed; Create then replaces
// that entry.
engine::SceneObject* FloatingContainers::Find(std::type_index type) const {
  for (const Container& container : containers_) {
    if (container.type == type) {
      return container.object.Get();
    }
  }
  return nullptr;
}

engine::SceneObject& FloatingContainers::Create(std::type_index type, std::string name, int depth,
                                                engine::Runtime& runtime,
                                                engine::SceneObject* parent) {
  // Dropping an earlier entry of the type first keeps at most one per type, which is why Find and
  // DepthOf can stop at the first match.
  std::erase_if(containers_, [type](const Container& c) { return c.type == type; });
  engine::SceneObject& object = runtime.CreateObject(std::move(name), parent);
  object.SetPosition({0.0f, 0.0f, 0.0f});
  object.SetLocalScale({1.0f, 1.0f, 1.0f});
  containers_.push_back(Container{type, depth, object.GetHandle()});
  return object;
}

int FloatingContainers::DepthOf(std::type_index type) const {
  for (const Container& container : containers_) {
    if (container.type == type) {
      return container.depth;
    }
  }
  return 0;
}

void FloatingContainers::UpdateDepth(const DepthLookup& depthOf) const {
  std::vector<std::pair<int, engine::SceneObject*>> ranked;
  for (const Container& container : containers_) {
    // A given lookup overrides the stored depth for this pass; the stored value stays as it was.
    const int depth = depthOf ? depthOf(container.type) : container.depth;
    if (engine::SceneObject* object = container.object.Get(); object != nullptr && depth > 0) {
      ranked.emplace_back(depth, object);
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, object] : ranked) {
    // Each move puts its object behind all siblings so far, so the last one moved ends on top:
    // depths 3, 1 and 2 are moved as 1, 2, 3. Containers at depth 0 or below keep their place.
    object->SetAsLastSibling();
  }
}

void FloatingContainers::SetActiveAll(bool value) const {
  for (const Container& container : containers_) {
    // Containers already in the wanted state are left alone.
    if (engine::SceneObject* object = container.object.Get();
        object != nullptr && object->ActiveSelf() != value) {
      object->SetActive(value);
    }
  }
}

void FloatingContainers::ReleaseAll(engine::Assets& assets) {
  for (const Container& container : containers_) {
    engine::SceneObject* object = container.object.Get();
    if (object == nullptr) {
      continue;
    }
    for (std::size_t i = 0; i < object->ChildCount(); ++i) {
      ReleaseOrDestroy(assets, object->Child(i));
    }
    engine::Destroy(*object);
  }
  // Without entries, Find gives null for every type until Create is called again.
  containers_.clear();
}

}  // namespace Varnholt
