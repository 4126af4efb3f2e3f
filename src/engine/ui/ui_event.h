#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/guarded.h"

namespace engine {

// A widget event (a click, a changed value) with listeners added by game code. A listener
// added while the event runs waits for the next call; one removed while it runs is not called
// again. A listener that throws is logged and the others still run.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  ListenerId AddListener(Listener listener) {
    entries_.push_back(std::make_shared<Entry>(Entry{nextId_, std::move(listener), true}));
    return nextId_++;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(entries_, [id](const std::shared_ptr<Entry>& entry) {
      if (entry->id != id) {
        return false;
      }
      entry->live = false;
      return true;
    });
  }
  void RemoveAllListeners() {
    for (const auto& entry : entries_) {
      entry->live = false;
    }
    entries_.clear();
  }
  std::size_t ListenerCount() const { return entries_.size(); }

  void Invoke(Args... args) const {
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& entry : snapshot) {
      if (entry->live && entry->listener) {
        detail::Guarded("UI event listener", "", [&] { entry->listener(args...); });
      }
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool live;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
