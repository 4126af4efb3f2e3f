/*
 * Raises or resets an owned costume's level and grade; the fields change first, so re-equipping
 * and saving work with the new values.
 */
#include "playerdata/records/costume_data.h"

#include <algorithm>

#include "playerdata/user_data_system.h"

void CostumeData::Save() {
  UserDataSystem::RequestSave();
}

void CostumeData::ReEquipWhenWorn() {
  UserDataSystem* store = UserDataSystem::Active();
  if (store == nullptr) {
    return;
  }
  const auto& worn = store->EquipCostumes;
  // The worn list holds owned ids, not CostumeInfo rows.
  if (std::find(worn.begin(), worn.end(), Idx) != worn.end()) {
    store->EquipCostume(Idx);
  }
}

void CostumeData::LevelUp() {
  ++CostumeLevel;
  ReEquipWhenWorn();
  Save();
}

void CostumeData::GradeUp() {
  if (CostumeGrade >= kMaxGrade) {
    return;
  }
  ++CostumeGrade;
  // A new grade starts over: grade 3 level 7 becomes grade 4 level 1.
  CostumeLevel = 1;
  ReEquipWhenWorn();
  if (UserDataSystem* store = UserDataSystem::Active()) {
    store->NotifyCostumeMergeChanged();
  }
  Save();
}

void CostumeData::ResetLevel() {
  CostumeLevel = 1;
  ReEquipWhenWorn();
  Save();
}
