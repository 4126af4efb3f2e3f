#pragma once

#include "playerdata/records/read_only_data.h"

// One owned costume (also one worn costume of a helper on offer).
class CostumeData final : public IReadOnlyData {
 public:
  // Grades run from 1 to 11; a Mystic costume cannot grade up.
  static constexpr int kMaxGrade = 11;

  CostumeData() = default;
  CostumeData(int idx, int costumeIdx, int grade, int level)
      : Idx(idx), CostumeIdx(costumeIdx), CostumeGrade(grade), CostumeLevel(level) {}

  int Idx = 0;          // owned-costume id, unique among owned costumes
  int CostumeIdx = -1;  // the Varnholt::CostumeInfo row
  int CostumeGrade = 1;
  int CostumeLevel = 1;

  void Create() override {}
  void Save();

  // Each re-equips the costume when it is worn, so the list's followers see the change, and
  // requests the debounced save.
  void LevelUp();
  void GradeUp();
  void ResetLevel();

 private:
  void ReEquipWhenWorn();
};
