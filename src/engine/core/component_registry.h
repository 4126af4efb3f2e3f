#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Component;

namespace detail {

// The runtime's flat lists of components: the ones to update, the ones waiting for OnStart,
// and the refreshes held back while a template or scene is being built (so OnCreate sees a
// finished tree with its references assigned).
class ComponentRegistry {
 public:
  void AddLive(Component& component);
  void RemoveLive(Component& component);
  void QueueStart(Component& component);

  void RunStarts();
  void RunUpdates(float deltaTime);
  void RunLateUpdates(float deltaTime);

  void BeginDefer() { ++deferDepth_; }
  void EndDefer();
  bool Deferring() const { return deferDepth_ > 0; }
  void QueueRefresh(Component& component);

  std::size_t LiveCount() const { return live_.size() - holes_; }

 private:
  void Compact();

  std::vector<Component*> live_;  // enable order; a removed entry is null until compacted
  std::size_t holes_ = 0;
  int iterating_ = 0;
  std::vector<Handle<Component>> pendingStart_;
  int deferDepth_ = 0;
  std::vector<Handle<Component>> deferred_;
};

}  // namespace detail
}  // namespace engine
