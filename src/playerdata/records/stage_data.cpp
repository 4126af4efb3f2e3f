/*
 * Holds a stage's progress as plain counts and keyed slot and staff records. A stage change goes
 * through MoveTo, which empties the records for the caller to rebuild, while the Add methods
 * change one count and request a save.
 */
#include "playerdata/records/stage_data.h"

#include "engine/log/log.h"
#include "masterdata/stage_tables.h"
#include "playerdata/user_data_system.h"

void StageData::Init(int idx, int guestcount, int carcount, int groupcount, int subdesk) {
  StageIdx = idx;
  GuestCount = guestcount;
  CarCount = carcount;
  GroupCount = groupcount;
  OpenSubDesk = subdesk;
}

void StageData::MoveTo(int idx, const Varnholt::StageSet& stages) {
  // Looked up by the old StageIdx, so this has to run before the index is overwritten: going from
  // 3 to 4 takes row 3's counts.
  const Varnholt::StageSetData* left = stages.GetData(StageIdx);
  if (left == nullptr) {
    engine::Log().error("stage {} has no StageSet row; the stage record stays as it is", StageIdx);
    return;
  }
  // The counts of the stage being left; Init replaces them with the new stage's.
  const auto& customers = left->customers();
  // A short row gives 0 for what it lacks: {4, 2} means 4 guests, 2 cars, 0 groups.
  const auto count = [&customers](std::size_t i) {
    return i < customers.size() ? customers[i] : 0;
  };
  StageIdx = idx;
  GuestCount = count(0);
  CarCount = count(1);
  GroupCount = count(2);
  OpenSubDesk = 0;
  SlotState.Clear();
  StaffDatas.Clear();
}

void StageData::UpgradeStageIdx(const Varnholt::StageSet& stages) {
  MoveTo(StageIdx + 1, stages);
}

void StageData::SetStageIdx(int idx, const Varnholt::StageSet& stages) {
  MoveTo(idx, stages);
}

void StageData::AddGuest(int count) {
  GuestCount += count;
  UserDataSystem::RequestSave();
}

void StageData::AddStaff(int typeIndex, int count) {
  if (auto* staff = StaffDatas.Find(typeIndex)) {
    (*staff)->StaffCount += count;
  } else {
    engine::Log().error("stage {} has no staff of type {} to add to", StageIdx, typeIndex);
  }
  UserDataSystem::RequestSave();
}

void StageData::AddCar(int count) {
  CarCount += count;
  UserDataSystem::RequestSave();
}

// One desk per call, whatever number is passed.
void StageData::AddDesk(int /*desk*/) {
  OpenSubDesk += 1;
  UserDataSystem::RequestSave();
}

void StageData::AddGroup(int /*count*/) {
  GroupCount += 1;
  UserDataSystem::RequestSave();
}
