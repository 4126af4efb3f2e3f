#pragma once

#include "restaurant/floor/staff/i_staff.h"

// The kitchen cat: cooks at the machines its stage gives chefs and puts each portion on the
// least-loaded pass counter for a cashier to fetch.
class StaffChef : public IStaff {
 public:
  bool isWait() const override;
  void Init(InGameRestaurantStage& stage, int index, int eventstaffIdx, bool isSelf, bool isClosed,
            bool isHelper) override;
  void GotoSlot(InGameRestaurantSlot& slot) override;
  bool GotoPassSection(InGameRestaurantPassSection& section, int foodSlotIdx) override;

  InGameRestaurantSlot* targetSlot = nullptr;
  InGameRestaurantPassSection* targetSection = nullptr;

 private:
  void RunArrival(Arrival action) override;
  void WorkStart();
  void ServeFood();
  void FinishJob() override;
};
