#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/frame_time.h"
#include "engine/core/handle.h"
#include "engine/core/scene_manager.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/routine/timer_service.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class Component;
class SceneObject;

// The frame loop and everything it drives: scenes, time, routines, timers, the main-thread
// queue and the asset loader. One frame, in this order:
//   1. posted main-thread actions, in post order
//   2. scene load progress, then asset load completions
//   3. OnStart of components enabled since the last frame
//   4. Update
//   5. routines, timers and tweens
//   6. LateUpdate
//   7. end-of-frame waits and calls
//   8. deferred destroys (and delayed ones that came due)
// Everything but Post is main-thread only.
class Runtime {
 public:
  Runtime();  // becomes Current() until it is destroyed or another runtime is made
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime game code reaches statically: the one ticking, else the newest one alive.
  static Runtime* Current();

  // Makes a runtime current for a block.
  class Scope {
   public:
    explicit Scope(Runtime& runtime);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Runtime& runtime_;
  };

  // One frame of realDeltaSeconds (negative or not finite counts as 0).
  void Tick(float realDeltaSeconds);
  // Headless runs: frames of a fixed step, so a run repeats exactly.
  void RunFixed(int frames, float step);

  const FrameTime& GetTime() const { return time_; }
  // 0 pauses scaled time; a negative or non-finite scale is refused. Applies from the next frame.
  void SetTimeScale(float scale);

  // The frame rate the window's frame limiter aims at (60 unless the game asks for less).
  // Zero or less is refused.
  static constexpr int kDefaultTargetFrameRate = 60;
  void SetTargetFrameRate(int framesPerSecond);
  int TargetFrameRate() const { return targetFrameRate_; }

  // The only thread-safe entry: runs the action on the main thread at the start of a frame.
  void Post(std::function<void()> action);

  // A new root of the active scene, or a child of parent.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // At the end of this frame, or once delaySeconds of scaled time have passed; children go
  // with their parent. Until then the object works as before.
  void Destroy(SceneObject& object, float delaySeconds = 0.0f);
  void Destroy(Component& component, float delaySeconds = 0.0f);
  void DontDestroyOnLoad(SceneObject& object);

  SceneManager& GetScenes() const { return *scenes_; }
  RoutineScheduler& GetRoutines() const { return *routines_; }
  TimerService& GetTimers() const { return *timers_; }
  Assets& GetAssets() const { return *assets_; }
  TweenManager& GetTweens() const { return *tweens_; }
  detail::ComponentRegistry& Registry() { return registry_; }

  // Holds back OnCreate/OnEnable while a tree is built, then runs them in order. The scene
  // manager and the asset loader build inside one.
  class BuildScope {
   public:
    explicit BuildScope(Runtime& runtime) : registry_(runtime.registry_) { registry_.BeginDefer(); }
    ~BuildScope() { registry_.EndDefer(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    detail::ComponentRegistry& registry_;
  };

 private:
  friend class SceneManager;
  friend class Assets;

  struct DestroyRequest {
    Handle<SceneObject> object;
    Handle<Component> component;
    double due = 0.0;
  };

  void DrainPosted();
  void RunDestroys();
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);

  FrameTime time_;
  int targetFrameRate_ = kDefaultTargetFrameRate;
  bool ticking_ = false;
  detail::ComponentRegistry registry_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TimerService> timers_;
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<TweenManager> tweens_;
  std::vector<DestroyRequest> pendingDestroys_;
  std::vector<DestroyRequest> delayedDestroys_;

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
};

// Shorthands that reach the object's own runtime.
void Destroy(SceneObject& object, float delaySeconds = 0.0f);
void Destroy(Component& component, float delaySeconds = 0.0f);
void DontDestroyOnLoad(SceneObject& object);

template <class T>
void Destroy(const Handle<T>& target, float delaySeconds = 0.0f) {
  if (T* alive = target.Get()) {
    Destroy(*alive, delaySeconds);
  }
}

}  // namespace engine
