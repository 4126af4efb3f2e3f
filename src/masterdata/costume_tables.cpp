/*
 * Picks a suitcase's weight column by grade number through an array of member pointers.
 */
#include "masterdata/costume_tables.h"

#include <array>

namespace Varnholt {

int SuitcaseData::GradeRatio(int grade) const {
  static constexpr std::array<int SuitcaseData::*, kGradeCount> kRatios = {
      &SuitcaseData::_grade1_ratio,  &SuitcaseData::_grade2_ratio, &SuitcaseData::_grade3_ratio,
      &SuitcaseData::_grade4_ratio,  &SuitcaseData::_grade5_ratio, &SuitcaseData::_grade6_ratio,
      &SuitcaseData::_grade7_ratio,  &SuitcaseData::_grade8_ratio, &SuitcaseData::_grade9_ratio,
      &SuitcaseData::_grade10_ratio, &SuitcaseData::_grade11_ratio};
  // Checked before indexing, as the array starts at 0: grade 1 reads entry 0 and grade 11 entry
  // 10, so the entries must stay in grade order.
  if (grade < 1 || grade > kGradeCount)
    return 0;
  return this->*kRatios[static_cast<std::size_t>(grade - 1)];
}

}  // namespace Varnholt
