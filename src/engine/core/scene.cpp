/*
 * Owns the root objects of one scene, adds new ones at the end and looks objects up by root name
 * and child path.
 */
#include "engine/core/scene.h"

#include "engine/core/scene_object.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) {
  auto object =
      std::unique_ptr<SceneObject>(new SceneObject(*runtime_, *this, nullptr, std::move(name)));
  SceneObject& created = *object;
  roots_.push_back(std::move(object));
  return created;
}

SceneObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() == rootName) {
      // Only the first root of that name is searched. "Hud/" passes an empty child path and so
      // gives null.
      return slash == std::string_view::npos ? root.get() : root->FindChild(path.substr(slash + 1));
    }
  }
  return nullptr;
}

}  // namespace engine
