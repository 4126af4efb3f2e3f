/*
 * Computes an ability's price and values from its table row and level, then scales and formats
 * them for display. The functions keep no state; callers pass a raw value through DisplayValue and
 * then NumberText, and put the text into DisplayFormat's pattern. DisplayValue and DisplayFormat
 * must agree on which indices are percents.
 */
#include "ui/screens/abilities/ability_levels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "masterdata/general_tables.h"

namespace AbilityLevels {

namespace {

constexpr int kTipRatioIdx = 1;
constexpr int kAdSupplyGemRatioIdx = 2;
constexpr int kBoosterValueIdx = 3;
constexpr float kPercent = 100.0f;

}  // namespace

// Grows linearly from level 1: a base of 100 with 50 added per level costs 200 at level 3. Levels
// below 1 count as 1.
int LevelUpCost(const Varnholt::AbilityInfoData& row, int level) {
  // Summed in 64 bits and capped: a long table must not wrap to a negative price.
  const std::int64_t cost = static_cast<std::int64_t>(row.upgrade_cost()) +
                            static_cast<std::int64_t>(std::max(0, level - 1)) *
                                static_cast<std::int64_t>(row.upgrade_cost_add());
  return static_cast<int>(std::clamp<std::int64_t>(cost, 0, INT32_MAX));
}

float CurrentValue(const Varnholt::AbilityInfoData& row, int level) {
  return static_cast<float>(row.value()) +
         static_cast<float>(std::max(0, level - 1)) * static_cast<float>(row.value_add());
}

float NextValue(const Varnholt::AbilityInfoData& row, int level) {
  const float current = CurrentValue(row, level);
  return level < row.max_level() ? current + static_cast<float>(row.value_add()) : current;
}

float DisplayValue(int idx, float value, int boosterIncrement) {
  if (idx == kTipRatioIdx || idx == kAdSupplyGemRatioIdx) {
    return value;
  }
  if (idx == kBoosterValueIdx) {
    // The increment is added before dividing: 150 with a boost of 50 shows as 2.
    return (value + static_cast<float>(boosterIncrement)) / kPercent;
  }
  return value / kPercent;
}

std::string DisplayFormat(int idx, const std::string& multiple2) {
  return idx == kTipRatioIdx || idx == kAdSupplyGemRatioIdx ? std::string("{0}%") : multiple2;
}

std::string NumberText(float value) {
  return fmt::format("{}", value);
}

}  // namespace AbilityLevels
