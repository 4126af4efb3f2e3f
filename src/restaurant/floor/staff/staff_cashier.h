#pragma once

#include "restaurant/floor/staff/i_staff.h"

// The floor cat: takes orders at the desks, fetches portions from the pass counters and serves
// them; on a Diner stage it also cooks and carries its portion straight to a waiting guest.
class StaffCashier : public IStaff {
 public:
  bool isWait() const override;
  void Init(InGameRestaurantStage& stage, int index, int eventstaffIdx, bool isSelf, bool isClosed,
            bool isHelper) override;
  void ChangeState(State s) override;
  void GotoCustomer(ICustomer& customer) override;
  void GotoSlot(InGameRestaurantSlot& slot) override;
  bool GotoPassSection(InGameRestaurantPassSection& section, int foodSlotIdx) override;

  ICustomer* targetCustomer = nullptr;
  InGameRestaurantSlot* targetSlot = nullptr;
  InGameRestaurantPassSection* targetSection = nullptr;
  float crew_order_time = 1.0f;

 private:
  void RunArrival(Arrival action) override;
  void WorkStart();
  void ServeFood();
  void FinishJob() override;
};
