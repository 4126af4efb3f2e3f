#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"

namespace engine {

class Runtime;
class SceneObject;
class RoutineScheduler;
namespace detail {
class ComponentRegistry;
struct RoutineTask;
}  // namespace detail

// Behaviour attached to a scene object. Made with SceneObject::AddComponent and owned by that
// object. The lifecycle calls come from the runtime:
//   OnCreate   once, the first time the object is active in the hierarchy
//   OnEnable   each time the component becomes active and enabled
//   OnStart    once, in the frame after it was first enabled, before its first Update
//   Update / LateUpdate   each frame while active and enabled (and started)
//   OnDisable  each time it stops being active and enabled (its routines stop first)
//   OnDestroy  once, when destroyed, if OnCreate ran
// The owner is unknown inside the constructor; set-up that needs it belongs in OnCreate.
class Component : public Trackable {
 public:
  Component() = default;
  virtual ~Component();

  SceneObject& Owner() const { return *owner_; }
  Runtime& GetRuntime() const;
  Handle<Component> GetHandle() { return Handle<Component>(this); }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return live_; }
  bool IsStarted() const { return started_; }

  template <class T>
  T* GetComponent() const;

  // Runs the routine at once up to its first wait; it stops when this component is disabled or
  // destroyed. Refused (empty handle) while this component is not active and enabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  // The base versions do nothing and say so: the frame loop then stops calling them for this
  // component, as its class has no per-frame work of that kind.
  virtual void Update(float deltaTime) {
    static_cast<void>(deltaTime);
    updateIsEmpty_ = true;
  }
  virtual void LateUpdate(float deltaTime) {
    static_cast<void>(deltaTime);
    lateUpdateIsEmpty_ = true;
  }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class RoutineScheduler;
  friend class detail::ComponentRegistry;

  static constexpr std::size_t kNotListed = std::numeric_limits<std::size_t>::max();

  // Brings the lifecycle calls in line with the current state; safe to call at any time.
  void Refresh();
  bool Dying() const;
  void RunDestroyCallback();
  void Kill() { MarkDead(); }

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool refreshQueued_ = false;
  bool dying_ = false;
  bool destroyCalled_ = false;
  std::size_t liveIndex_ = kNotListed;
  // Places in the registry's per-frame lists (kNotListed when not there).
  std::size_t updateIndex_ = kNotListed;
  std::size_t lateUpdateIndex_ = kNotListed;
  bool updateIsEmpty_ = false;
  bool lateUpdateIsEmpty_ = false;
  std::vector<detail::RoutineTask*> routines_;
};

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
