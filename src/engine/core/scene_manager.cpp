/*
 * Queues scene loads and unloads and carries out at most one per frame, in Progress. A load
 * empties the active Scene, renames it and lets the registered builder fill it again; an unload
 * stops after emptying it. The persistent Scene is left alone until ReleaseAll. Objects are torn
 * down through the runtime's DestroyNow, so their callbacks run at once, not at the end of the
 * frame.
 */
#include "engine/core/scene_manager.h"

#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/guarded.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace engine {

// Both scenes exist from the start, so objects can be created before any load. Scene's constructor
// is private to its friends, hence new and not make_unique.
SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime),
      active_(new Scene(runtime, "")),
      persistent_(new Scene(runtime, "DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, Builder builder) {
  // Registering a name again replaces its builder.
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
  return builders_.find(std::string(name)) != builders_.end();
}

void SceneManager::LoadScene(std::string name, Completion done) {
  Request request;
  request.name = std::move(name);
  request.done = std::move(done);
  // Never ready in the frame that asks, so a scene is not torn down under the callback that
  // requested the load.
  request.readyFrame = runtime_.GetTime().frameCount + 1;
  requests_.push_back(std::move(request));
}

void SceneManager::UnloadActiveScene(std::function<void()> done) {
  Request request;
  request.unloaded = std::move(done);
  request.unload = true;
  request.readyFrame = runtime_.GetTime().frameCount + 1;
  requests_.push_back(std::move(request));
}

void SceneManager::OnActiveSceneReleased(Released callback) {
  if (callback) {
    releasedCallbacks_.push_back(std::move(callback));
  }
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->Parent() != nullptr) {
    root = root->Parent();
  }
  if (root->scene_ == persistent_.get()) {
    return;
  }
  // Must come before the scene change below: TakeFromSiblings finds a root's list through scene_.
  std::unique_ptr<SceneObject> owned = root->TakeFromSiblings();
  persistent_->roots_.push_back(std::move(owned));
  root->SetSceneInSubtree(*persistent_);
}

void SceneManager::Progress() {
  if (requests_.empty() || requests_.front().readyFrame > runtime_.GetTime().frameCount) {
    return;
  }
  // Removed from the queue before it runs, so a completion may queue another load and IsLoading no
  // longer counts this one.
  Request request = std::move(requests_.front());
  requests_.pop_front();

  if (request.unload) {
    // Copied because the scene's own name is cleared before the completion is reported.
    const std::string name = active_->Name();
    ReleaseActive();
    active_->name_.clear();
    if (request.unloaded) {
      detail::Guarded("scene unload completion", name, [&] { request.unloaded(); });
    }
    return;
  }

  const auto builder = builders_.find(request.name);
  bool loaded = builder != builders_.end();
  if (!loaded) {
    Log().error("no scene named '{}'; staying in '{}'", request.name, active_->Name());
  } else {
    ReleaseActive();
    // The same Scene object is reused, so a reference to the active scene never dangles.
    active_->name_ = request.name;
    auto& registry = runtime_.Registry();
    // Holds back the create and enable callbacks until the builder is done. The catch below lets a
    // failed build reach EndDefer too, so what was built still gets them.
    registry.BeginDefer();
    try {
      builder->second(*active_);
    } catch (const std::exception& error) {
      Log().error("building scene '{}' failed: {}", request.name, error.what());
      loaded = false;
    }
    registry.EndDefer();
  }
  if (request.done) {
    detail::Guarded("scene load completion", request.name, [&] { request.done(loaded); });
  }
}

void SceneManager::Release(Scene& scene) {
  // One at a time from the front: a teardown callback may still add or remove roots.
  while (!scene.roots_.empty()) {
    SceneObject* front = scene.roots_.front().get();
    runtime_.DestroyNow(*front);
    if (!scene.roots_.empty() && scene.roots_.front().get() == front) {
      scene.roots_.erase(scene.roots_.begin());  // already being torn down further up the stack
    }
  }
}

// The callbacks run once the roots are gone but while the scene still has its old name, as
// Progress renames it only afterwards.
void SceneManager::ReleaseActive() {
  Release(*active_);
  // Taken first: a callback may already arrange the release of the next scene.
  std::vector<Released> callbacks = std::move(releasedCallbacks_);
  releasedCallbacks_.clear();
  for (Released& callback : callbacks) {
    detail::Guarded("scene release", active_->Name(), [&] { callback(); });
  }
}

// Persistent objects go last, so they are still there while the active scene's teardown and
// release callbacks run.
void SceneManager::ReleaseAll() {
  ReleaseActive();
  Release(*persistent_);
}

}  // namespace engine
