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
  ~ReactiveProperty() { Close(); }

  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;
  ReactiveProperty(ReactiveProperty&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
      : value_(std::move(other.value_)), dispatcher_(std::move(other.dispatcher_)) {}
  ReactiveProperty& operator=(ReactiveProperty&& other) noexcept(
      std::is_nothrow_move_assignable_v<T>) {
    if (this != &other) {
      Close();
      value_ = std::move(other.value_);
      dispatcher_ = std::move(other.dispatcher_);
    }
    return *this;
  }

  const T& Value() const { return value_; }

  void Set(T value) {
    if (detail::SameValue(value_, value)) {
      return;
    }
    if (!dispatcher_ || !dispatcher_->HasSubscribers()) {
      value_ = std::move(value);
      return;
    }
    // Each notification carries its own copy: a later Set may replace value_ before every
    // subscriber has seen this one.
    value_ = value;
    dispatcher_->Post(0, std::move(value));
    dispatcher_->Flush();
  }

  // Calls `onNext` with the current value at once and then with every change.
  [[nodiscard]] Subscription Subscribe(Callback onNext) {
    return Dispatcher().SubscribeAndDeliver(0, std::move(onNext), T(value_));
  }

  // Calls `onNext` only for changes made after this call.
  [[nodiscard]] Subscription SubscribeSkipFirst(Callback onNext) {
    return Dispatcher().Subscribe(0, std::move(onNext));
  }

 private:
  detail::EventDispatcher<T>& Dispatcher() {
    // Made on first use, so a value nobody watches costs no allocation.
    if (!dispatcher_) {
      dispatcher_ = std::make_shared<detail::EventDispatcher<T>>();
    }
    return *dispatcher_;
  }

  void Close() {
    if (dispatcher_) {
      dispatcher_->Close();
      dispatcher_.reset();
    }
  }

  T value_{};
  std::shared_ptr<detail::EventDispatcher<T>> dispatcher_;
};

}  // namespace engine
