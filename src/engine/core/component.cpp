/*
 * Turns changes of enabled, active and dying state into lifecycle callbacks. Refresh compares the
 * wanted state with live_ and acts only on a difference, so repeated calls are harmless. It either
 * queues itself in the registry while a tree is being built, or runs creation and then the enable
 * or disable side.
 */
#include "engine/core/component.h"

#include <exception>

#include "engine/core/component_registry.h"
#include "engine/core/guarded.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

Component::~Component() {
  if (!routines_.empty()) {
    // The scheduler comes from a task, so no owner or runtime is needed during destruction.
    routines_.front()->scheduler->StopAll(*this);
  }
}

Runtime& Component::GetRuntime() const {
  return owner_->GetRuntime();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  enabled_ = enabled;
  if (owner_ != nullptr) {
    Refresh();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return GetRuntime().GetRoutines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  handle.Stop();
}

void Component::StopAllRoutines() {
  if (!routines_.empty()) {
    GetRuntime().GetRoutines().StopAll(*this);
  }
}

bool Component::Dying() const {
  return dying_ || owner_->dying_;
}

void Component::Refresh() {
  auto& registry = owner_->GetRuntime().Registry();
  const bool dying = Dying();
  // While a tree is being built the calls wait, so OnCreate sees the finished tree. Teardown
  // never waits.
  if (registry.Deferring() && !dying) {
    registry.QueueRefresh(*this);
    return;
  }
  if (!created_) {
    if (dying || !owner_->ActiveInHierarchy()) {
      return;
    }
    // Set before the call, so a Refresh re-entered from OnCreate cannot create twice.
    created_ = true;
    detail::Guarded("OnCreate", Owner().Name(), [this] { OnCreate(); });
  }
  // Read again: OnCreate may have changed it.
  const bool live = enabled_ && !Dying() && owner_->ActiveInHierarchy();
  if (live == live_) {
    return;
  }
  // Updated before any callback, so a nested SetEnabled compares against the new state.
  live_ = live;
  if (live) {
    registry.AddLive(*this);
    if (!started_) {
      registry.QueueStart(*this);
    }
    detail::Guarded("OnEnable", Owner().Name(), [this] { OnEnable(); });
  } else {
    StopAllRoutines();
    registry.RemoveLive(*this);
    detail::Guarded("OnDisable", Owner().Name(), [this] { OnDisable(); });
  }
}

void Component::RunDestroyCallback() {
  // A component that was never active gets no OnDestroy, and a second call does nothing.
  if (created_ && !destroyCalled_) {
    destroyCalled_ = true;
    detail::Guarded("OnDestroy", Owner().Name(), [this] { OnDestroy(); });
  }
}

}  // namespace engine
