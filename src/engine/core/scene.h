#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;
class SceneObject;

// A named set of root objects. Made and released by the SceneManager.
class Scene {
 public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Runtime& GetRuntime() const { return *runtime_; }

  SceneObject& CreateObject(std::string name);
  std::size_t RootCount() const { return roots_.size(); }
  SceneObject& Root(std::size_t index) const { return *roots_.at(index); }
  // A root by name, then an optional child path: "Hud/TopBar/Coins".
  SceneObject* Find(std::string_view path) const;

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Runtime;

  Scene(Runtime& runtime, std::string name);

  Runtime* runtime_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
