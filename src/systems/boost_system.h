#pragma once

#include "engine/reactive/reactive_property.h"

// The revenue multiplier from the ad boost, the boost tokens and permanent double revenue,
// published with the remaining times as observable values.
class BoostSystem {
 public:
  // No-Ads makes the boost last for good.
  static constexpr int kInfiniteBoostYears = 1000;
  // What a boost that cannot end reads as.
  static constexpr int kEndless = 2147483647;
  // ShopBoost rows of this type are timed tokens; the others sell instant money.
  static constexpr int kTokenType = 2;

  void Init();
  void UpdateOneSeconds();
  void UpdateBoostValue();
  void UpdateBoostIncreamentTime();
  void UpdateMultiRevenue();
  // One ad boost: time left is extended, an ended boost starts from now.
  void AddEndTime();
  // Starts or extends the token of that ShopBoost row.
  void AddTookenEndTime(int tokenIdx);
  // With the shop's No-Ads on: the boost end time moves kInfiniteBoostYears ahead of the game
  // clock and a save is requested.
  void SetInfiniteBoost();

  int booster_increment_value() const { return booster_increment_value_; }

  engine::ReactiveProperty<bool> IsBoost{false};
  engine::ReactiveProperty<int> RemainBoostTime{0};
  engine::ReactiveProperty<float> BoostIncreamentValue{1.0f};
  engine::ReactiveProperty<float> BoostIncreamentValueUI{1.0f};
  engine::ReactiveProperty<int> BoostIncreamentTime{1};
  engine::ReactiveProperty<int> multiRevenue{1};

 private:
  // The ad-boost factor alone: (booster_ad_value + BoosterValue ability points) / 100.
  float AdBoostFactor() const;

  int booster_increment_value_ = 0;
  int booster_click_increment_time_ = 0;
};
