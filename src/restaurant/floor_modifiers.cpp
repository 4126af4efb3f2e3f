/*
 * Answers the floor's questions about bonuses and scales big amounts by a factor.
 * PortionValueFactor asks the buff system, while the other getters return fixed neutral values and
 * ignore their arguments.
 */
#include "restaurant/floor_modifiers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/root/game_root.h"
#include "engine/math/big_integer.h"
#include "systems/buff_system.h"

namespace FloorModifiers {

float PortionValueFactor() {
  GameRoot* root = GameRoot::Instance();
  // Without a game root there is no buff system to ask, so the value stays unchanged.
  return root == nullptr ? 1.0f : root->BuffSystem().GetValueForAllStaff();
}

float SalePriceFactor() {
  return 1.0f;
}

float CustomerSpeedValue() {
  return 1.0f;
}

float StaffProductionFactor(int staffType, bool isSelf, bool isHelper) {
  static_cast<void>(staffType);
  static_cast<void>(isSelf);
  static_cast<void>(isHelper);
  return 1.0f;
}

float StaffMoveSpeedBonus(int staffType, bool isSelf, bool isHelper) {
  static_cast<void>(staffType);
  static_cast<void>(isSelf);
  static_cast<void>(isHelper);
  return 0.0f;
}

int StaffCriticalRatio(bool isSelf, bool isHelper) {
  static_cast<void>(isSelf);
  static_cast<void>(isHelper);
  return 0;
}

int StaffDirectMakeRatio(bool isSelf, bool isHelper) {
  static_cast<void>(isSelf);
  static_cast<void>(isHelper);
  return 0;
}

}  // namespace FloorModifiers

namespace FloorModifiers {

engine::BigInteger ApplyFactor(const engine::BigInteger& value, float factor) {
  constexpr double kMaxHundredths = 1e12;
  // The product is taken in single precision, as the rule says; the clamp in double is exact.
  double hundredths = static_cast<double>(std::trunc(factor * 100.0f));
  // Must come before the clamp, which lets NaN through; converting NaN to an integer is undefined.
  // The clamped range fits in 64 bits.
  if (std::isnan(hundredths)) {
    hundredths = 100.0;
  }
  hundredths = std::clamp(hundredths, -kMaxHundredths, kMaxHundredths);
  // Multiplying first keeps the precision: 7 at factor 1.5 is 7 * 150 / 100 = 10.
  return value * engine::BigInteger(static_cast<std::int64_t>(hundredths)) /
         engine::BigInteger(100);
}

}  // namespace FloorModifiers
