#pragma once

#include "engine/math/big_integer.h"

class AbilitySystem;
class BuffSystem;

// The money arithmetic the floor applies to a dish, from the buffs and abilities: every
// percentage factor is applied as value x trunc(factor x 100) / 100 in big integers, each
// division truncating. Kept in one place so the cook, the cashier and the customer agree.
namespace IncomeRules {

// Whole-percent chance that a cat's dish is critical: the all-staff sum, plus the own (or the
// helper's) costume sum for the own cat or the helper cat, each truncated.
int CriticalRatio(const BuffSystem& buffs, bool isSelf, bool isHelper);

// A finished dish: the machine's value times the staff-value factor, and for a critical dish
// times criticalPercent / 100 ("costume_ability403_value").
engine::BigInteger DishValue(const BuffSystem& buffs, const engine::BigInteger& objectValue,
                             bool critical, int criticalPercent);

// What serving the dish pays: its value times the boost multiplier plus the customer-price
// bonus.
engine::BigInteger SalePrice(const BuffSystem& buffs, const engine::BigInteger& dishValue);

// A customer's tip for a dish: value x tip_value x trunc(100 / (production time + 10)) / 100,
// at least 1; then the tip-value ability factor when above 0; then, for a critical tip, times
// criticalPercent / 100 ("costume_ability204_value"). Computed from the dish value, not the
// price.
engine::BigInteger Tip(const AbilitySystem& abilities, const engine::BigInteger& dishValue,
                       float productionTime, bool critical, int criticalPercent);

}  // namespace IncomeRules
