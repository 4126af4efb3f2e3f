#pragma once

#include <string>
#include <vector>

#include "playerdata/save/save_state.h"

namespace Varnholt {
class Tables;
}

namespace save_codec {

// What a decoded save's numbers say against the master data. Damage names the first value no
// play could have given (a negative count, a level past the stage's top, a float that is not a
// number, a count past anything a floor could hold): such a file is not used. A value only one
// step past its end (a level 0, one copy or one guest more than the upgrades give) is brought to
// the end instead and named in `clamped`. Floats must be numbers, above 0 and below a ceiling.
struct FitResult {
  std::string damage;
  std::vector<std::string> clamped;

  bool Fits() const { return damage.empty(); }
};

// The stage and staff checks of CheckAgainstTables first, then every count, level and float of
// both modes (slots, staff, customers, desks), the abilities, items and the player's gems.
// Values are clamped in `state` only when it fits.
FitResult FitToTables(SaveState& state, const Varnholt::Tables& tables);

}  // namespace save_codec
