#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "masterdata/table.h"
#include "masterdata/table_columns.h"

namespace Varnholt {

// Tuning constants: one int per text key. Times are seconds, percentages whole percent,
// speeds hundredths of a world unit per second, machine-curve increments thousandths.
#define WB_DEFINE_COLUMNS(X) \
  X(text, idx)               \
  X(int, value)
struct DefineData {
  WB_DECLARE_ROW(DefineData, WB_DEFINE_COLUMNS)
  static constexpr std::string_view kFirstKeyColumn = "idx";
};

class Define : public Table<DefineData, std::string> {
 public:
  // The remote-configuration step's one change to the loaded data: sets the value of the row
  // that `GetData(key)` finds. A key without a row is skipped; a value outside 32 bits keeps
  // the shipped value (cutting it would turn a large time into a negative one). Returns
  // whether the value was applied.
  bool Overwrite(std::string_view key, std::int64_t value);
};

// The value of `key` in the loaded Define table; nullopt, with an error line naming the key, when
// there is no table or no such row.
std::optional<int> DefineValue(std::string_view key);
// A length that a timer divides by: the Define value of `key` when it is above 0, else `current`
// (a missing key, or a remote 0 that would stop the cycle, is logged).
int DefinePeriodOr(std::string_view key, int current);

// Keys every load must have: read by exact text and with no default in their readers.
std::span<const std::string_view> RequiredDefineKeys();

// The key families found by scanning the rows in stored order for a contained text.
inline constexpr std::string_view kMachineStepFamily = "machine_value_doubleup";

}  // namespace Varnholt
