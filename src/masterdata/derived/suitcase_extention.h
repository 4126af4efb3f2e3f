#pragma once

#include <optional>

#include "engine/random/random.h"
#include "masterdata/costume_tables.h"

namespace Varnholt {

// The costume a suitcase gives, before it is added to the player (which assigns its owned id).
struct DrawnCostume {
  int CostumeIdx = -1;
  int CostumeGrade = 1;
  int CostumeLevel = 1;
};

class SuitcaseExtention {
 public:
  // Draws the costume of one opening of suitcase boxIdx. fixedGrade above 0 forces the grade
  // (no grade is drawn and the suitcase row is not needed); otherwise the grade is drawn from
  // the suitcase's weights. The costume is drawn uniformly over every CostumeInfo row. Empty
  // when a needed row is missing: no such suitcase, or no costumes at all.
  static std::optional<DrawnCostume> RandomBoxGacha(const Suitcase& table,
                                                    const CostumeInfo& costumes, int boxIdx,
                                                    int fixedGrade,
                                                    engine::Random& random = engine::GameRandom());

  // The weight walk: the lowest grade whose running weight total is above r, among the grades
  // with a weight above 0; grade 1 when none is.
  static int PickGrade(const SuitcaseData& box, long long r);
};

}  // namespace Varnholt
