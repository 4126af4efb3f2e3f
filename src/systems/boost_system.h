#pragma once

// Boost state; so far never boosting.
class BoostSystem {
 public:
  // No-Ads makes the boost last for good.
  static constexpr int kInfiniteBoostYears = 1000;

  void Init();
  void UpdateOneSeconds();

  // With the shop's No-Ads on: the boost end time moves kInfiniteBoostYears ahead of the game
  // clock and a save is requested.
  void SetInfiniteBoost();
};
