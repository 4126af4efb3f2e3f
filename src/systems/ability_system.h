#pragma once

#include <map>

#include "engine/reactive/subscription.h"

class UserDataSystem;
namespace Varnholt {
class Tables;
}

// One number per ability type from the levels the player owns, handed to the parts that apply
// them; recomputed whenever an ability is gained or levelled.
class AbilitySystem {
 public:
  enum class AbilityType : int {
    TipRatio = 1,
    AdSupplyGemRatio = 2,
    BoosterValue = 3,
    OfflineRewardValue = 4,
    TipValue = 5,
    OfflineTime = 6,
    BoosterTime = 7,
    CustomerSpeed = 8,
    AdSupplyMoneyValue = 9,
    Max = 10,
  };

  // Reads "tip_value", computes every type and follows the player's ability records.
  void Init(UserDataSystem& userData, const Varnholt::Tables& tables);
  // Recomputes one type and tells its dependant (customer-speed buff, boost value or time).
  void UpdateAbility(int type);
  // 0 when the type has no value; types 4 and 5 as factors (value / 100).
  float GetAbilityBuffValue(AbilityType type) const;
  // The tip roll: a draw in 0..99 below the tip-ratio value.
  bool isThrowTip() const;
  int tip_value() const { return tip_value_; }

 private:
  std::map<int, float> AbilityValues;
  int tip_value_ = 0;
  UserDataSystem* userData_ = nullptr;
  const Varnholt::Tables* tables_ = nullptr;
  engine::SubscriptionGroup subscriptions_;
};
