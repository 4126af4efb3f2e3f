#pragma once

#include "masterdata/table_error.h"

namespace Varnholt {

class Tables;

// The rules the game relies on beyond each table's own shape: required tuning keys, references
// between tables, and the values that other code divides by or walks. Rules whose tables are
// absent from the set are skipped (the loader has already reported the missing table).
// Returns every problem found.
TableErrors CheckMasterData(const Tables& tables);

}  // namespace Varnholt
