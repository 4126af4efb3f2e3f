/*
 * Cooks at a machine and carries the portion to a pass counter, one job at a time. GotoSlot starts
 * the walk to the machine, WorkStart begins the timed work, and FinishJob turns the result into a
 * portion and sends the cat on to a counter through GotoPassSection. ServeFood then reports the
 * portion there and ends the job. FoodInfo holds the portion from FinishJob until that delivery.
 */
#include "restaurant/floor/staff/staff_chef.h"

#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_stage.h"

// Either target marks the chef as busy whatever its state, so both must be null before EndJob
// offers it for new work.
bool StaffChef::isWait() const {
  return IStaff::isWait() && targetSlot == nullptr && targetSection == nullptr;
}

void StaffChef::Init(InGameRestaurantStage& stage, int index, int eventstaffIdx, bool isSelf,
                     bool isClosed, bool isHelper) {
  // Replaces the base default, Cashier, before the base Init runs.
  StaffType = static_cast<int>(Config::StaffType::Chef);
  IStaff::Init(stage, index, eventstaffIdx, isSelf, isClosed, isHelper);
}

void StaffChef::GotoSlot(InGameRestaurantSlot& slot) {
  targetSection = nullptr;
  targetSlot = &slot;
  TargetPosition = slot.Trans.XY();
  process_time = slot.ProductionTime * (1.0f / ProductionTimeBuffValue);
  NextAction = Arrival::WorkStart;
  ChangeState(State::Move);
}

bool StaffChef::GotoPassSection(InGameRestaurantPassSection& section, int foodSlotIdx) {
  // A chef brings a portion instead of collecting one, so there is no food slot to check and the
  // job is always accepted.
  static_cast<void>(foodSlotIdx);
  targetSection = &section;
  targetSlot = nullptr;
  TargetPosition = section.ChefTrans.XY();
  NextAction = Arrival::ServeFood;
  ChangeState(State::Move);
  return true;
}

void StaffChef::RunArrival(Arrival action) {
  switch (action) {
    case Arrival::WorkStart:
      WorkStart();
      break;
    case Arrival::ServeFood:
      ServeFood();
      break;
    case Arrival::GetFood:
    case Arrival::None:
    case Arrival::Wait:
      IStaff::RunArrival(action);
      break;
  }
}

void StaffChef::WorkStart() {
  if (targetSlot != nullptr) {
    dir = GetDir(position.XY(), targetSlot->Position.XY());
    if (isDirectMake()) {
      PlayDirectMakeEffect();
      process_time = kDirectMakeTime;
    } else {
      targetSlot->StartWork();
    }
  }
  SetCurPos();
  ChangeState(State::Process);
}

void StaffChef::FinishJob() {
  if (targetSlot == nullptr || IngameStage == nullptr) {
    ChangeState(State::Wait);
    return;
  }
  FoodInfo = FinishDish(*targetSlot);
  targetSlot->EndWork();
  targetSlot = nullptr;
  // The counter is chosen and given the portion before the walk starts; ServeCompFood follows only
  // when the chef gets there.
  InGameRestaurantPassSection* section = IngameStage->FindFewSectionAndAddFood(*FoodInfo, position);
  if (section == nullptr) {
    // A stage without counters: the layout check refuses it, so this is only a safeguard.
    FoodInfo.reset();
    EndJob();
    return;
  }
  GotoPassSection(*section, -1);
  // This chef now holds a counter as its target and stays busy; the run is for the others, since
  // its work at the machine is over.
  RunDispatcher();
}

void StaffChef::ServeFood() {
  if (targetSection != nullptr && FoodInfo) {
    targetSection->ServeCompFood(FoodInfo->itemIdx, FoodInfo->itemValue);
  }
  FoodInfo.reset();
  targetSection = nullptr;
  EndJob();
}
