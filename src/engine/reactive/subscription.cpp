#include "engine/reactive/subscription.h"

#include <utility>

namespace engine {

Subscription::Subscription(Subscription&& other) noexcept
    : target_(std::move(other.target_)), id_(std::exchange(other.id_, 0)) {
  other.target_.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Dispose();
    target_ = std::move(other.target_);
    other.target_.reset();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void Subscription::Dispose() {
  // Cleared before the call, so a dispose reached again from inside it finds nothing to do.
  auto target = std::exchange(target_, {}).lock();
  const std::uint64_t id = std::exchange(id_, 0);
  if (target) {
    target->Unsubscribe(id);
  }
}

void Subscription::AddTo(SubscriptionGroup& group) && {
  group.Add(std::move(*this));
}

SubscriptionGroup& SubscriptionGroup::operator=(SubscriptionGroup&& other) noexcept {
  if (this != &other) {
    Clear();
    subscriptions_ = std::move(other.subscriptions_);
    other.subscriptions_.clear();
  }
  return *this;
}

void SubscriptionGroup::Add(Subscription subscription) {
  subscriptions_.push_back(std::move(subscription));
}

void SubscriptionGroup::Clear() {
  // Taken out first: a callback released by a dispose may add to or clear this group again.
  std::vector<Subscription> doomed = std::move(subscriptions_);
  subscriptions_.clear();
  for (Subscription& subscription : doomed) {
    subscription.Dispose();
  }
}

}  // namespace engine
