#pragma once

#include <map>

class UserDataSystem;
namespace Varnholt {
class Tables;
}

// Ability values from the owned ability levels; so far read once at Init, no buffs applied.
class AbilitySystem {
 public:
  enum class AbilityType : int {
    CustomerSpeed = 1,
    OfflineRewardValue = 4,
    TipValue = 5,
    OfflineTime = 6,
  };

  void Init(const UserDataSystem& userData, const Varnholt::Tables& tables);
  // 0 when the ability is not owned.
  float GetAbilityBuffValue(AbilityType type) const;

 private:
  std::map<int, float> values_;
};
