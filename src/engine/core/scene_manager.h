#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class Runtime;
class SceneObject;

// Scenes by name, built in code. One scene is active; objects kept with DontDestroyOnLoad live
// in a separate scene that no load releases.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  using Completion = std::function<void(bool loaded)>;
  using Released = std::function<void()>;

  explicit SceneManager(Runtime& runtime);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  void RegisterScene(std::string name, Builder builder);
  bool HasScene(std::string_view name) const;

  // On a later frame: the active scene's objects are destroyed, the builder fills it again
  // under the new name, then done(true); a builder that throws gives done(false) on what it
  // built. An unknown name gives done(false)
  // and a log line, and the active scene stays. Loads run one per frame, in request order.
  void LoadScene(std::string name, Completion done = {});
  // On a later frame, in turn with the loads: the active scene's objects are destroyed and it
  // is left empty and unnamed, then done().
  void UnloadActiveScene(std::function<void()> done = {});
  // A load or an unload is still waiting for its frame.
  bool IsLoading() const { return !requests_.empty(); }

  // Runs once, when the scene active now is released: by the next load that builds a scene,
  // by an unload, or by the shutdown. A failed load releases nothing.
  void OnActiveSceneReleased(Released callback);

  // One object for the runtime's life: a load empties and renames it.
  Scene& ActiveScene() const { return *active_; }
  Scene& PersistentScene() const { return *persistent_; }

  // Keeps the object's whole tree (from its root) across scene loads.
  void DontDestroyOnLoad(SceneObject& object);

  // The scene step of the frame; called by the runtime.
  void Progress();
  // Destroys every object of every scene; called by the runtime as it shuts down.
  void ReleaseAll();

 private:
  struct Request {
    std::string name;
    Completion done;
    std::function<void()> unloaded;
    bool unload = false;
    std::int64_t readyFrame = 0;
  };

  void Release(Scene& scene);
  // Empties the active scene, then tells whoever waited for its release.
  void ReleaseActive();

  Runtime& runtime_;
  std::unordered_map<std::string, Builder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::deque<Request> requests_;
  std::vector<Released> releasedCallbacks_;
};

}  // namespace engine
