#pragma once

#include <functional>

#include "engine/reactive/subscription.h"

// A countdown in whole seconds of game time. Each subscription runs its own: it delivers
// countTime at once, then countTime - 1, countTime - 2 ... one second apart while the value is
// above zero, and completes instead of delivering the first value at or below zero.
class CountDownObservable {
 public:
  explicit CountDownObservable(float countTime) : countTime_(countTime) {}

  [[nodiscard]] engine::Subscription Subscribe(std::function<void(float)> onNext,
                                               std::function<void()> onCompleted = {}) const;

 private:
  float countTime_;
};
