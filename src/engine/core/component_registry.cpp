/*
 * Drives starts and per-frame calls from flat lists. Removal only nulls an entry and compaction
 * closes the gaps later, so the indexes stored in components hold while a list is walked.
 * RunStarts sets the started_ flag that RunList demands, so it must run before the updates for a
 * new component to be updated in the same frame. Waiting starts and refreshes are kept as handles,
 * so components destroyed meanwhile are skipped.
 */
#include "engine/core/component_registry.h"

#include <exception>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/guarded.h"

namespace engine::detail {

void ComponentRegistry::List::Add(Component& component, std::size_t Component::*index) {
  component.*index = items.size();
  items.push_back(&component);
}

void ComponentRegistry::List::Remove(Component& component, std::size_t Component::*index) {
  if (component.*index == Component::kNotListed) {
    return;
  }
  items[component.*index] = nullptr;
  component.*index = Component::kNotListed;
  ++holes;
}

void ComponentRegistry::List::Compact(std::size_t Component::*index) {
  if (holes == 0) {
    return;
  }
  // For A, null, C the result is A at 0 and C at 1, with size 2. The write position never passes
  // the read position, so this works in place and keeps the order.
  std::size_t kept = 0;
  for (Component* component : items) {
    if (component != nullptr) {
      component->*index = kept;
      items[kept++] = component;
    }
  }
  items.resize(kept);
  holes = 0;
}

void ComponentRegistry::AddLive(Component& component) {
  component.liveIndex_ = live_.size();
  live_.push_back(&component);
  // The flag outlasts a disable, so a component found to have no Update is not listed again when
  // re-enabled.
  if (!component.updateIsEmpty_) {
    updates_.Add(component, &Component::updateIndex_);
  }
  if (!component.lateUpdateIsEmpty_) {
    lateUpdates_.Add(component, &Component::lateUpdateIndex_);
  }
}

void ComponentRegistry::RemoveLive(Component& component) {
  updates_.Remove(component, &Component::updateIndex_);
  lateUpdates_.Remove(component, &Component::lateUpdateIndex_);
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
    // Cleared even when the start is skipped, so a component disabled while waiting can queue
    // again on its next enable.
    component->startQueued_ = false;
    if (component->live_ && !component->started_) {
      // Set before the call, so an OnStart that throws is not retried and updates still follow.
      component->started_ = true;
      detail::Guarded("OnStart", component->Owner().Name(), [component] { component->OnStart(); });
    }
  }
}

template <class Step>
void ComponentRegistry::RunList(List& list, std::size_t Component::*index, bool Component::*isEmpty,
                                const char* name, Step step) {
  // While this is above zero Compact returns at once, so slot i stays put even if a step removes
  // components or runs another list.
  ++iterating_;
  // Components listed during the run wait for the next frame.
  const std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read by index each time, since a step that enables a component can make the vector
    // reallocate.
    Component* component = list.items[i];
    if (component == nullptr || !component->started_) {
      continue;
    }
    detail::Guarded(name, component->Owner().Name(), [&] { step(*component); });
    // Still listed here (it may have gone or moved during its step) and found to have no step.
    if (list.items[i] == component && component->*isEmpty) {
      list.Remove(*component, index);
    }
  }
  --iterating_;
  Compact();
}

void ComponentRegistry::RunUpdates(float deltaTime) {
  RunList(updates_, &Component::updateIndex_, &Component::updateIsEmpty_, "Update",
          [deltaTime](Component& component) { component.Update(deltaTime); });
}

void ComponentRegistry::RunLateUpdates(float deltaTime) {
  RunList(lateUpdates_, &Component::lateUpdateIndex_, &Component::lateUpdateIsEmpty_, "LateUpdate",
          [deltaTime](Component& component) { component.LateUpdate(deltaTime); });
}

void ComponentRegistry::EndDefer() {
  // Only the outermost call flushes: at depth 2 the first call leaves 1 and returns.
  if (--deferDepth_ > 0) {
    return;
  }
  // Taken out first, because a refresh can run callbacks that defer and queue more while this loop
  // is going.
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
  if (iterating_ > 0) {
    return;
  }
  updates_.Compact(&Component::updateIndex_);
  lateUpdates_.Compact(&Component::lateUpdateIndex_);
  if (holes_ == 0) {
    return;
  }
  // Each survivor's index is rewritten along with its slot, as RemoveLive finds the entry through
  // it.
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
