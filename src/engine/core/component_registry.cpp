#include "engine/core/component_registry.h"

#include <exception>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/guarded.h"

namespace engine::detail {

void ComponentRegistry::AddLive(Component& component) {
  component.liveIndex_ = live_.size();
  live_.push_back(&component);
}

void ComponentRegistry::RemoveLive(Component& component) {
  if (component.liveIndex_ == Component::kNotListed) {
    return;
  }
  live_[component.liveIndex_] = nullptr;
  component.liveIndex_ = Component::kNotListed;
  ++holes_;
}

void ComponentRegistry::QueueStart(Component& component) {
  if (!component.startQueued_) {
    component.startQueued_ = true;
    pendingStart_.emplace_back(&component);
  }
}

void ComponentRegistry::RunStarts() {
  // Components enabled while these run wait for the next frame.
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (const auto& handle : pending) {
    Component* component = handle.Get();
    if (component == nullptr) {
      continue;
    }
    component->startQueued_ = false;
    if (component->live_ && !component->started_) {
      component->started_ = true;
      detail::Guarded("OnStart", component->Owner().Name(), [component] { component->OnStart(); });
    }
  }
}

void ComponentRegistry::RunUpdates(float deltaTime) {
  ++iterating_;
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = live_[i];
    if (component != nullptr && component->started_) {
      detail::Guarded("Update", component->Owner().Name(),
                      [component, deltaTime] { component->Update(deltaTime); });
    }
  }
  --iterating_;
  Compact();
}

void ComponentRegistry::RunLateUpdates(float deltaTime) {
  ++iterating_;
  const std::size_t count = live_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = live_[i];
    if (component != nullptr && component->started_) {
      detail::Guarded("LateUpdate", component->Owner().Name(),
                      [component, deltaTime] { component->LateUpdate(deltaTime); });
    }
  }
  --iterating_;
  Compact();
}

void ComponentRegistry::EndDefer() {
  if (--deferDepth_ > 0) {
    return;
  }
  auto queued = std::move(deferred_);
  deferred_.clear();
  for (const auto& handle : queued) {
    if (Component* component = handle.Get()) {
      component->refreshQueued_ = false;
      component->Refresh();
    }
  }
}

void ComponentRegistry::QueueRefresh(Component& component) {
  if (!component.refreshQueued_) {
    component.refreshQueued_ = true;
    deferred_.emplace_back(&component);
  }
}

void ComponentRegistry::Compact() {
  if (iterating_ > 0 || holes_ == 0) {
    return;
  }
  std::size_t kept = 0;
  for (Component* component : live_) {
    if (component != nullptr) {
      component->liveIndex_ = kept;
      live_[kept++] = component;
    }
  }
  live_.resize(kept);
  holes_ = 0;
}

}  // namespace engine::detail
