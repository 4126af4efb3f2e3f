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
  // Components in enable order; a removed entry is null until compacted. Each keeps its index
  // in the list in the member `index`.
  struct List {
    std::vector<Component*> items;
    std::size_t holes = 0;
    void Add(Component& component, std::size_t Component::*index);
    void Remove(Component& component, std::size_t Component::*index);
    void Compact(std::size_t Component::*index);
  };
  void Compact();
  // Calls step on every started component of list, in order; a component whose class turned out
  // to have no such step (flag set by the base version) leaves the list.
  template <class Step>
  void RunList(List& list, std::size_t Component::*index, bool Component::*isEmpty,
               const char* name, Step step);

  std::vector<Component*> live_;  // enable order; a removed entry is null until compacted
  std::size_t holes_ = 0;
  // The live components that may have per-frame work, each a subsequence of live_ in its order:
  // the frame skips the many (widgets, images, texts) that have none.
  List updates_;
  List lateUpdates_;
  int iterating_ = 0;
  std::vector<Handle<Component>> pendingStart_;
  int deferDepth_ = 0;
  std::vector<Handle<Component>> deferred_;
};

}  // namespace detail
}  // namespace engine
