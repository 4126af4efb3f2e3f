#pragma once

// What buffs, boosts and abilities do to the floor, read in one place. Each value is the one
// the economy systems answer; while they answer only some of them, the others stay at their
// neutral value here, so the floor code never changes when they arrive.
namespace FloorModifiers {

// The all-staff portion-value factor (1 without buffs).
float PortionValueFactor();
// Boost multiplier plus the customer-price bonus: the factor of a served portion's price.
float SalePriceFactor();
// The customer-speed value as a percentage of the base speed; 1 or below leaves the base.
float CustomerSpeedValue();
// A cat's production-speed divisor (1 without buffs) and move-speed fraction (0 without).
float StaffProductionFactor(int staffType, bool isSelf, bool isHelper);
float StaffMoveSpeedBonus(int staffType, bool isSelf, bool isHelper);
// Percent chances of a cat: a critical portion and a direct make.
int StaffCriticalRatio(bool isSelf, bool isHelper);
int StaffDirectMakeRatio(bool isSelf, bool isHelper);

}  // namespace FloorModifiers

namespace engine {
class BigInteger;
}

namespace FloorModifiers {

// The game's percentage rule, the factor taken in single precision: value × trunc(f × 100) /
// 100, truncating. A factor that is not a number counts as 1 and one beyond any real bonus is
// held to the largest one, so a broken buff can never give a garbage price.
engine::BigInteger ApplyFactor(const engine::BigInteger& value, float factor);

}  // namespace FloorModifiers
