#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SubscriptionGroup;

namespace detail {

// What a subscription points back to: the shared block of an observable. The subscription
// holds it weakly, so an observable that is gone first leaves a handle that does nothing.
class SubscriptionTarget {
 public:
  virtual ~SubscriptionTarget() = default;
  virtual void Unsubscribe(std::uint64_t id) = 0;
};

}  // namespace detail

// Handle of one subscriber. Dropping it (destruction, Dispose, or assigning another handle
// over it) stops the deliveries. Safe in either destruction order with its observable.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::SubscriptionTarget> target, std::uint64_t id)
      : target_(std::move(target)), id_(id) {}
  ~Subscription() { Dispose(); }

  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept;
  // Drops the subscription held here before taking the other one.
  Subscription& operator=(Subscription&& other) noexcept;

  void Dispose();

  // Hands the subscription to a group, which then decides when it ends.
  void AddTo(SubscriptionGroup& group) &&;

 private:
  std::weak_ptr<detail::SubscriptionTarget> target_;
  std::uint64_t id_ = 0;
};

// The subscriptions of one view or component, dropped together when it closes.
class SubscriptionGroup {
 public:
  SubscriptionGroup() = default;
  ~SubscriptionGroup() { Clear(); }

  SubscriptionGroup(const SubscriptionGroup&) = delete;
  SubscriptionGroup& operator=(const SubscriptionGroup&) = delete;
  SubscriptionGroup(SubscriptionGroup&&) noexcept = default;
  SubscriptionGroup& operator=(SubscriptionGroup&& other) noexcept;

  void Add(Subscription subscription);
  // Disposes every subscription held; the group stays usable.
  void Clear();

  std::size_t Size() const { return subscriptions_.size(); }
  bool Empty() const { return subscriptions_.empty(); }

 private:
  std::vector<Subscription> subscriptions_;
};

}  // namespace engine
