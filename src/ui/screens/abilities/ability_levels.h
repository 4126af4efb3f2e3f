#pragma once

#include <string>

namespace Varnholt {
struct AbilityInfoData;
}

// The numbers of one ability row at a level: what the next level costs in gems, and the value
// now and after it, as the abilities popup shows them.
namespace AbilityLevels {

// The booster-time ability, free and maxed with No-Ads.
inline constexpr int kBoosterTimeIdx = 7;

// Gems for the step from level to level + 1.
int LevelUpCost(const Varnholt::AbilityInfoData& row, int level);
// The value at level; the next one is the same at the maximum.
float CurrentValue(const Varnholt::AbilityInfoData& row, int level);
float NextValue(const Varnholt::AbilityInfoData& row, int level);

// A value as the popup writes it: tip and supply chances as percents, the boost with the ad
// boost's percent added, the rest as factors of 100; boosterIncrement is the ad boost percent.
float DisplayValue(int idx, float value, int boosterIncrement);
// The format a displayed value goes into: "{0}%" for the chances, else multiple2 (the
// localised "str_multiple2").
std::string DisplayFormat(int idx, const std::string& multiple2);
// A displayed number in its shortest form: 10, 1.6, 1.25.
std::string NumberText(float value);

}  // namespace AbilityLevels
