/*
 * Works out a dish's critical chance, value, price and tip without keeping any state; the buffs
 * and abilities come in as arguments. The value that DishValue returns is what SalePrice and Tip
 * take in, so a critical dish value raises both. The steps truncate one after another, so changing
 * their order can change the amount paid.
 */
#include "systems/income_rules.h"

#include <cstdint>

#include "systems/ability_system.h"
#include "systems/buff_system.h"

namespace IncomeRules {

namespace {

// Production times are padded by this many seconds in the tip's time factor.
constexpr float kTipTimePadding = 10.0f;

// Multiplies before dividing, so the fraction is lost only once: 7 at 150 percent is 1050 / 100 =
// 10.
engine::BigInteger Percent(const engine::BigInteger& value, std::int64_t percent) {
  return value * engine::BigInteger(percent) / engine::BigInteger(100);
}

}  // namespace

int CriticalRatio(const BuffSystem& buffs, bool isSelf, bool isHelper) {
  using Type = BuffSystem::BuffType;
  using Target = BuffSystem::BuffTarget;
  int ratio =
      static_cast<int>(buffs.GetCostumeValue(Type::AllStaffCriticalRatio, Target::AllStaff));
  // If both flags are set, the costume source wins and the helper's sum is not added.
  if (isSelf || isHelper) {
    const int source = isSelf ? BuffSystem::Costume : BuffSystem::Helper;
    // Truncated apart from the first sum: 2.6 and 2.6 give 4, not 5.
    ratio += static_cast<int>(
        buffs.GetCostumeValue(source, Type::MyStaffCriticalRatio, Target::MyStaff));
  }
  return ratio;
}

engine::BigInteger DishValue(const BuffSystem& buffs, const engine::BigInteger& objectValue,
                             bool critical, int criticalPercent) {
  engine::BigInteger value =
      engine::ApplyFactor(objectValue, buffs.GetCostumeValue(BuffSystem::BuffType::StaffObjectValue,
                                                             BuffSystem::BuffTarget::AllStaff));
  if (critical) {
    value = Percent(value, criticalPercent);
  }
  return value;
}

engine::BigInteger SalePrice(const BuffSystem& buffs, const engine::BigInteger& dishValue) {
  // Every machine line sells at the same factor, so any line's number asks for it.
  return engine::ApplyFactor(dishValue, buffs.GetValueForSlotIdx(-1));
}

engine::BigInteger Tip(const AbilitySystem& abilities, const engine::BigInteger& dishValue,
                       float productionTime, bool critical, int criticalPercent) {
  // A production time of 15 gives 100 / 25 = 4 percent; above 90 seconds this is 0 and the minimum
  // below decides the tip.
  const auto timeFactor = static_cast<std::int64_t>(100.0f / (productionTime + kTipTimePadding));
  engine::BigInteger tip =
      Percent(dishValue * engine::BigInteger(abilities.tip_value()), timeFactor);
  // The minimum comes before the ability and critical factors, so those still scale it.
  if (tip < engine::BigInteger(1)) {
    tip = engine::BigInteger(1);
  }
  const float tipAbility = abilities.GetAbilityBuffValue(AbilitySystem::AbilityType::TipValue);
  // Applying a factor of 0 would wipe out the tip, so 0 means no ability.
  if (tipAbility > 0.0f) {
    tip = engine::ApplyFactor(tip, tipAbility);
  }
  if (critical) {
    tip = Percent(tip, criticalPercent);
  }
  return tip;
}

}  // namespace IncomeRules
