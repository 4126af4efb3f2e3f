#pragma once

#include <memory>

#include "playerdata/records/keyed_list.h"
#include "playerdata/records/read_only_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/staff_data.h"

namespace Varnholt {
class StageSet;
}

// The restaurant stage of one play mode.
class StageData final : public IClientData {
 public:
  StageData() = default;
  StageData(const StageData&) = delete;
  StageData& operator=(const StageData&) = delete;

  KeyedList<int, std::shared_ptr<SlotData>> SlotState;    // by machine number
  KeyedList<int, std::shared_ptr<StaffData>> StaffDatas;  // by Config::StaffType value
  int StageIdx = 1;                                       // the Varnholt::StageSet row
  int GuestCount = 1;
  int CarCount = 1;
  int GroupCount = 0;
  int OpenSubDesk = 0;

  // Sets the five counts; requests nothing.
  void Init(int idx, int guestcount, int carcount, int groupcount, int subdesk);
  // Both take the customer counts of the stage held before the call (the stage being left) and
  // empty the slots and staff; the caller then rebuilds them and calls Init with the new stage's
  // row. Nothing changes when that row is missing from the table. No save.
  void UpgradeStageIdx(const Varnholt::StageSet& stages);
  void SetStageIdx(int idx, const Varnholt::StageSet& stages);

  // Each requests the debounced save.
  void AddGuest(int count);
  // The staff type must be on the stage; a type that is not changes nothing.
  void AddStaff(int typeIndex, int count);
  void AddCar(int count);
  void AddDesk(int desk);
  void AddGroup(int count);

 private:
  void MoveTo(int idx, const Varnholt::StageSet& stages);
};
