#pragma once

#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/reactive/event_dispatcher.h"
#include "engine/reactive/subscription.h"

namespace engine {

namespace detail {

// NaN counts as equal to NaN here, so a value stuck at NaN does not notify on every set.
template <typename T>
bool SameValue(const T& a, const T& b) {
  if constexpr (std::floating_point<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else {
    return a == b;
  }
}

}  // namespace detail

// An observable value. Subscribing delivers the current value at once; setting a value equal
// to the current one notifies nobody. A Set made by a subscriber during a notification takes
// effect at once (Value() reads it) and is delivered to everyone after the running
// notification, in order (see EventDispatcher for the full rules). Main thread only.
//
// Not copyable: a copy would have to choose whose subscribers it keeps. Moving carries the
// subscribers along.
template <typename T>
class ReactiveProperty {
 public:
  using Callback = std::function<void(const T&)>;

  ReactiveProperty() = default;
  explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}

  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;
  ReactiveProperty(ReactiveProperty&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
      : value_(std::move(other.value_)), events_(std::move(other.events_)) {}
  ReactiveProperty& operator=(ReactiveProperty&& other) noexcept(
      std::is_nothrow_move_assignable_v<T>) {
    if (this != &other) {
      events_.Close();
      value_ = std::move(other.value_);
      events_ = std::move(other.events_);
    }
    return *this;
  }

  const T& Value() const { return value_; }

  void Set(T value) {
    if (detail::SameValue(value_, value)) {
      return;
    }
    if (!events_.Observed()) {
      value_ = std::move(value);
      return;
    }
    // Each notification carries its own copy: a later Set may replace value_ before every
    // subscriber has seen this one.
    value_ = value;
    events_.Post(0, std::move(value));
    events_.Flush();
  }

  // Calls `onNext` with the current value at once and then with every change.
  [[nodiscard]] Subscription Subscribe(Callback onNext) {
    return events_.Get().SubscribeAndDeliver(0, std::move(onNext), T(value_));
  }

  // Calls `onNext` only for changes made after this call.
  [[nodiscard]] Subscription SubscribeSkipFirst(Callback onNext) {
    return events_.Get().Subscribe(0, std::move(onNext));
  }

 private:
  T value_{};
  // Last, so the subscribers are let go before the value.
  detail::DispatcherHandle<T> events_;
};

}  // namespace engine
