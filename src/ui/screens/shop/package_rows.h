#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/time/date_time.h"

namespace Varnholt {
struct ShopPackageData;
}

// How many offer view templates of each size the game registers ("UI/Shop/ShopPackage_{n}",
// "UI/Page/PagePackage_{n}" for n from 1): the rows name theirs among these.
inline constexpr int kPackageTemplates = 12;

// One of a package row's three contents.
struct PackageElement {
  int type = 0;
  int idx = 0;
  int grade = 0;
  int count = 0;
  std::string icon;
};
using PackageElements = std::array<PackageElement, 3>;

// The ShopPackage row of idx, or null.
const Varnholt::ShopPackageData* PackageRow(int idx);
PackageElements ElementsOf(const Varnholt::ShopPackageData& row);
// Whole seconds from now to the next midnight of the game clock.
int SecondsToMidnight(engine::DateTime now);
