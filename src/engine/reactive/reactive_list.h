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
  template <typename E>
  static constexpr int kKind = detail::kVariantIndex<E, Event>;

 public:
  using const_iterator = typename std::vector<T>::const_iterator;

  ReactiveList() = default;
  ~ReactiveList() { Close(); }

  ReactiveList(const ReactiveList&) = delete;
  ReactiveList& operator=(const ReactiveList&) = delete;
  ReactiveList(ReactiveList&& other) noexcept
      : items_(std::move(other.items_)), dispatcher_(std::move(other.dispatcher_)) {
    other.items_.clear();
  }
  ReactiveList& operator=(ReactiveList&& other) noexcept {
    if (this != &other) {
      Close();
      items_ = std::move(other.items_);
      other.items_.clear();
      dispatcher_ = std::move(other.dispatcher_);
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
    if (!Observed()) {
      items_.insert(at, std::move(value));
      return true;
    }
    items_.insert(at, value);
    Post(ListAddEvent<T>{index, std::move(value)});
    Post(CountEvent{items_.size()});
    dispatcher_->Flush();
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
    if (Observed()) {
      Post(ListRemoveEvent<T>{index, std::move(removed)});
      Post(CountEvent{items_.size()});
      dispatcher_->Flush();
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
    if (!Observed()) {
      items_[index] = std::move(value);
      return true;
    }
    T old = std::exchange(items_[index], value);
    Post(ListReplaceEvent<T>{index, std::move(old), std::move(value)});
    dispatcher_->Flush();
    return true;
  }

  // One reset notification, not one removal per element; the count notifies only when it
  // changed.
  void Clear() {
    const bool had_items = !items_.empty();
    items_.clear();
    if (Observed()) {
      Post(ResetEvent{});
      if (had_items) {
        Post(CountEvent{0});
      }
      dispatcher_->Flush();
    }
  }

  // None of these delivers anything at subscription; they report later changes only.
  [[nodiscard]] Subscription ObserveAdd(std::function<void(const ListAddEvent<T>&)> onAdd) {
    return Watch<ListAddEvent<T>>(std::move(onAdd));
  }
  [[nodiscard]] Subscription ObserveRemove(
      std::function<void(const ListRemoveEvent<T>&)> onRemove) {
    return Watch<ListRemoveEvent<T>>(std::move(onRemove));
  }
  [[nodiscard]] Subscription ObserveReplace(
      std::function<void(const ListReplaceEvent<T>&)> onReplace) {
    return Watch<ListReplaceEvent<T>>(std::move(onReplace));
  }
  [[nodiscard]] Subscription ObserveReset(std::function<void()> onReset) {
    return Dispatcher().Subscribe(kKind<ResetEvent>,
                                  [onReset = std::move(onReset)](const Event&) { onReset(); });
  }
  [[nodiscard]] Subscription ObserveCountChanged(std::function<void(std::size_t)> onCount) {
    return Dispatcher().Subscribe(kKind<CountEvent>,
                                  [onCount = std::move(onCount)](const Event& event) {
                                    onCount(std::get<CountEvent>(event).count);
                                  });
  }

 private:
  template <typename E, typename F>
  Subscription Watch(F callback) {
    return Dispatcher().Subscribe(kKind<E>, [callback = std::move(callback)](const Event& event) {
      callback(std::get<E>(event));
    });
  }

  template <typename E>
  void Post(E event) {
    dispatcher_->Post(kKind<E>, Event(std::in_place_type<E>, std::move(event)));
  }

  bool Observed() const { return dispatcher_ && dispatcher_->HasSubscribers(); }

  detail::EventDispatcher<Event>& Dispatcher() {
    if (!dispatcher_) {
      dispatcher_ = std::make_shared<detail::EventDispatcher<Event>>();
    }
    return *dispatcher_;
  }

  void Close() {
    if (dispatcher_) {
      dispatcher_->Close();
      dispatcher_.reset();
    }
  }

  std::vector<T> items_;
  std::shared_ptr<detail::EventDispatcher<Event>> dispatcher_;
};

}  // namespace engine
