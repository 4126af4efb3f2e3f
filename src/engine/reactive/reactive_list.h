#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/reactive/event_dispatcher.h"
#include "engine/reactive/subscription.h"

namespace engine {

template <typename T>
struct ListAddEvent {
  std::size_t index;
  T value;
};

template <typename T>
struct ListRemoveEvent {
  std::size_t index;  // where the value was
  T value;
};

template <typename T>
struct ListReplaceEvent {
  std::size_t index;
  T old_value;
  T new_value;
};

// An observable list in insertion order. Every change is made first and then notified, so a
// subscriber reads the list as it is after the change. Events carry copies of the values, so
// T must be copyable (hold records by pointer). A change made by a subscriber is notified
// after the running notification, in order, across all kinds of event (see EventDispatcher).
// Main thread only; not copyable, and moving carries the subscribers along.
template <typename T>
class ReactiveList {
  struct CountEvent {
    std::size_t count;
  };
  struct ResetEvent {};
  using Event = std::variant<ListAddEvent<T>, ListRemoveEvent<T>, ListReplaceEvent<T>, ResetEvent,
                             CountEvent>;

 public:
  using const_iterator = typename std::vector<T>::const_iterator;

  ReactiveList() = default;

  ReactiveList(const ReactiveList&) = delete;
  ReactiveList& operator=(const ReactiveList&) = delete;
  ReactiveList(ReactiveList&& other) noexcept
      : items_(std::move(other.items_)), events_(std::move(other.events_)) {
    other.items_.clear();
  }
  ReactiveList& operator=(ReactiveList&& other) noexcept {
    if (this != &other) {
      events_.Close();
      items_ = std::move(other.items_);
      other.items_.clear();
      events_ = std::move(other.events_);
    }
    return *this;
  }

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const T& operator[](std::size_t index) const { return items_[index]; }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  void Add(T value) { Insert(items_.size(), std::move(value)); }

  // False, and nothing changes, when `index` is past the end.
  bool Insert(std::size_t index, T value) {
    if (index > items_.size()) {
      return false;
    }
    const auto at = items_.begin() + static_cast<std::ptrdiff_t>(index);
    if (!events_.Observed()) {
      items_.insert(at, std::move(value));
      return true;
    }
    items_.insert(at, value);
    events_.Post(ListAddEvent<T>{index, std::move(value)});
    events_.Post(CountEvent{items_.size()});
    events_.Flush();
    return true;
  }

  // False, and nothing changes, when `index` is out of range.
  bool RemoveAt(std::size_t index) {
    if (index >= items_.size()) {
      return false;
    }
    const auto at = items_.begin() + static_cast<std::ptrdiff_t>(index);
    T removed = std::move(*at);
    items_.erase(at);
    if (events_.Observed()) {
      events_.Post(ListRemoveEvent<T>{index, std::move(removed)});
      events_.Post(CountEvent{items_.size()});
      events_.Flush();
    }
    return true;
  }

  // Removes the first element equal to `value`; false when there is none.
  bool Remove(const T& value) {
    const auto it = std::find(items_.begin(), items_.end(), value);
    if (it == items_.end()) {
      return false;
    }
    return RemoveAt(static_cast<std::size_t>(it - items_.begin()));
  }

  // Notifies a replace even when the new value equals the old one: T need not be comparable.
  // False, and nothing changes, when `index` is out of range.
  bool Replace(std::size_t index, T value) {
    if (index >= items_.size()) {
      return false;
    }
    if (!events_.Observed()) {
      items_[index] = std::move(value);
      return true;
    }
    T old = std::exchange(items_[index], value);
    events_.Post(ListReplaceEvent<T>{index, std::move(old), std::move(value)});
    events_.Flush();
    return true;
  }

  // One reset notification, not one removal per element; the count notifies only when it
  // changed.
  void Clear() {
    const bool had_items = !items_.empty();
    items_.clear();
    if (events_.Observed()) {
      events_.Post(ResetEvent{});
      if (had_items) {
        events_.Post(CountEvent{0});
      }
      events_.Flush();
    }
  }

  // None of these delivers anything at subscription; they report later changes only.
  [[nodiscard]] Subscription ObserveAdd(std::function<void(const ListAddEvent<T>&)> onAdd) {
    return events_.template Watch<ListAddEvent<T>>(std::move(onAdd));
  }
  [[nodiscard]] Subscription ObserveRemove(
      std::function<void(const ListRemoveEvent<T>&)> onRemove) {
    return events_.template Watch<ListRemoveEvent<T>>(std::move(onRemove));
  }
  [[nodiscard]] Subscription ObserveReplace(
      std::function<void(const ListReplaceEvent<T>&)> onReplace) {
    return events_.template Watch<ListReplaceEvent<T>>(std::move(onReplace));
  }
  [[nodiscard]] Subscription ObserveReset(std::function<void()> onReset) {
    return events_.template Watch<ResetEvent>(
        [onReset = std::move(onReset)](const ResetEvent&) { onReset(); });
  }
  [[nodiscard]] Subscription ObserveCountChanged(std::function<void(std::size_t)> onCount) {
    return events_.template Watch<CountEvent>(
        [onCount = std::move(onCount)](const CountEvent& event) { onCount(event.count); });
  }

 private:
  std::vector<T> items_;
  // Last, so the subscribers are let go before the elements.
  detail::DispatcherHandle<Event> events_;
};

}  // namespace engine
