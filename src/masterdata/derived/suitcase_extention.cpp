/*
 * Draws a costume in two independent steps, first a grade by weight and then a row by uniform
 * pick. RandomBoxGacha draws a number below the weight total, and PickGrade turns it into a grade.
 */
#include "masterdata/derived/suitcase_extention.h"

namespace Varnholt {

int SuitcaseExtention::PickGrade(const SuitcaseData& box, long long r) {
  long long runningTotal = 0;
  for (int grade = 1; grade <= SuitcaseData::kGradeCount; ++grade) {
    const int weight = box.GradeRatio(grade);
    runningTotal += weight;
    // With weights starting 70, 25, an r of 69 gives grade 1 and an r of 70 gives grade 2.
    if (weight > 0 && runningTotal > 0 && runningTotal > r)
      return grade;
  }
  return 1;
}

std::optional<DrawnCostume> SuitcaseExtention::RandomBoxGacha(const Suitcase& table,
                                                              const CostumeInfo& costumes,
                                                              int boxIdx, int fixedGrade,
                                                              engine::Random& random) {
  int grade = fixedGrade;
  if (fixedGrade <= 0) {
    const SuitcaseData* box = table.GetData(boxIdx);
    if (box == nullptr)
      return std::nullopt;
    long long total = 0;
    for (int g = 1; g <= SuitcaseData::kGradeCount; ++g)
      total += box->GradeRatio(g);
    // A total of 0 or less skips the random call and walks with r = 0.
    const long long r =
        total > 0 ? static_cast<long long>(random.Below(static_cast<std::uint64_t>(total))) : 0;
    grade = PickGrade(*box, r);
  }
  const auto& rows = costumes.DataList();
  if (rows.empty())
    return std::nullopt;
  const std::size_t pick = random.PickIndex(rows.size());
  return DrawnCostume{rows[pick].idx(), grade, 1};
}

}  // namespace Varnholt
