/*
 * Carries out one job at a time as a chain of walks. A Goto method stores the target and
 * NextAction and changes to Move; at the spot RunArrival picks the next step, and timed work ends
 * in FinishJob. A fetched portion passes through the Get state, where ChangeState swaps the
 * counter for a guest and starts a second walk; a cooked one gets its guest in FinishJob. Both
 * routes meet in ServeFood, which pays the player and frees the cat. The portion travels in
 * FoodInfo.
 */
#include "restaurant/floor/staff/staff_cashier.h"

#include "engine/log/log.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/floor_modifiers.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_stage.h"

namespace {

constexpr int kDefaultOrderTime = 1;

}  // namespace

// The state alone is not enough: a cat that still holds a target counts as busy even in Idle or
// Wait. Each chain therefore has to clear its target before EndJob runs the dispatcher, or the cat
// would get no new job.
bool StaffCashier::isWait() const {
  return IStaff::isWait() && targetCustomer == nullptr && targetSlot == nullptr &&
         targetSection == nullptr;
}

void StaffCashier::Init(InGameRestaurantStage& stage, int index, int eventstaffIdx, bool isSelf,
                        bool isClosed, bool isHelper) {
  StaffType = static_cast<int>(Config::StaffType::Cashier);
  crew_order_time =
      static_cast<float>(FloorData::DefineValue("crew_order_time", kDefaultOrderTime));
  IStaff::Init(stage, index, eventstaffIdx, isSelf, isClosed, isHelper);
}

void StaffCashier::GotoCustomer(ICustomer& customer) {
  targetCustomer = &customer;
  targetSlot = nullptr;
  targetSection = nullptr;
  TargetPosition = customer.GetOrderTrans().XY();
  // Taking an order lasts the plain crew time; the production buff shortens machine work only.
  process_time = crew_order_time;
  customer.WaitStaff();
  NextAction = Arrival::WorkStart;
  // Comes last because a walk without a route can run the arrival at once, inside this call, and
  // the arrival reads the target, the time and NextAction.
  ChangeState(State::Move);
}

void StaffCashier::GotoSlot(InGameRestaurantSlot& slot) {
  targetCustomer = nullptr;
  targetSection = nullptr;
  targetSlot = &slot;
  TargetPosition = slot.Trans.XY();
  // A buff value of 1 keeps the machine's time and 2 halves it, so 4 seconds become 2. The value
  // must not be zero.
  process_time = slot.ProductionTime * (1.0f / ProductionTimeBuffValue);
  NextAction = Arrival::WorkStart;
  ChangeState(State::Move);
}

bool StaffCashier::GotoPassSection(InGameRestaurantPassSection& section, int foodSlotIdx) {
  // Without a way there the arrival would run at once and take the portion before the guest
  // counts it as fetched: the cat is not sent and the portion stays for a later run.
  if (!section.HaveFood(foodSlotIdx) || RouteTo(section.CashierTrans.XY()) == nullptr) {
    return false;
  }
  // The portion is claimed before the walk, so no other cashier can be sent for it.
  const Config::FoodInfo* food = section.GetFood(foodSlotIdx);
  if (food == nullptr) {
    return false;
  }
  // The cat keeps its own copy, so the later steps do not depend on the counter's pointer.
  FoodInfo = *food;
  targetCustomer = nullptr;
  targetSlot = nullptr;
  targetSection = &section;
  TargetPosition = section.CashierTrans.XY();
  NextAction = Arrival::GetFood;
  ChangeState(State::Move);
  return true;
}

void StaffCashier::ChangeState(State s) {
  // Has to be worked out before the base call, which overwrites the old state. Repeating Get while
  // already in Get must not take the portion a second time.
  const bool entersGet = s == State::Get && state != State::Get;
  IStaff::ChangeState(s);
  if (!entersGet || targetSection == nullptr || !FoodInfo) {
    return;
  }
  const int line = FoodInfo->itemIdx;
  InGameRestaurantPassSection* section = targetSection;
  section->GetCompFood(line, FoodInfo->itemValue);
  // The cat lets go of the counter here; the local pointer stays for handing the portion back if
  // no guest is found.
  targetSection = nullptr;
  InGameRestaurant* restaurant = IngameStage == nullptr ? nullptr : IngameStage->Restaurant();
  targetCustomer = restaurant == nullptr ? nullptr : restaurant->FindCustomerCompleteFood(line);
  if (targetCustomer == nullptr || !targetCustomer->ReadyToReceiveFood(line)) {
    // Nobody waits for it any more: the portion goes back on the counter for the next guest
    // of that dish, and the cat is free with empty paws.
    engine::Log().warn("{}: nobody waits for the portion of machine {}", name, line);
    section->AddFood(*FoodInfo);
    // Same pair of steps as a chef's delivery: the portion is added first, then reported as put
    // down.
    section->ServeCompFood(line, FoodInfo->itemValue);
    targetCustomer = nullptr;
    FoodInfo.reset();
    EndJob();
    return;
  }
  TargetPosition = targetCustomer->GetReceiveTrans().XY();
  NextAction = Arrival::ServeFood;
  // Move needs none of the Get handling above, so the base version is called directly.
  IStaff::ChangeState(State::Move);
}

void StaffCashier::RunArrival(Arrival action) {
  switch (action) {
    case Arrival::WorkStart:
      WorkStart();
      break;
    case Arrival::GetFood:
      // Only the state changes here; the pick-up itself happens in ChangeState on entering Get.
      ChangeState(State::Get);
      break;
    case Arrival::ServeFood:
      ServeFood();
      break;
    case Arrival::None:
    case Arrival::Wait:
      IStaff::RunArrival(action);
      break;
  }
}

void StaffCashier::WorkStart() {
  if (targetCustomer != nullptr) {
    dir = GetDir(position.XY(), targetCustomer->GetOrderLineTrans().XY());
  } else if (targetSlot != nullptr) {
    dir = GetDir(position.XY(), targetSlot->Position.XY());
    if (isDirectMake()) {
      PlayDirectMakeEffect();
      // Replaces the time GotoSlot computed for this one job; the next job sets process_time
      // again.
      process_time = kDirectMakeTime;
    } else {
      targetSlot->StartWork();
    }
  }
  SetCurPos();
  ChangeState(State::Process);
}

void StaffCashier::FinishJob() {
  if (targetCustomer != nullptr) {
    ICustomer* customer = targetCustomer;
    // Cleared before EndJob, because isWait would otherwise report the cat as busy during the
    // dispatcher run.
    targetCustomer = nullptr;
    customer->CreateOrder();
    EndJob();
    return;
  }
  if (targetSlot == nullptr) {
    ChangeState(State::Wait);
    return;
  }
  // FinishDish reads the machine copy, so it comes before the slot is let go.
  FoodInfo = FinishDish(*targetSlot);
  targetSlot->EndWork();
  targetSlot = nullptr;
  const int line = FoodInfo->itemIdx;
  InGameRestaurant* restaurant = IngameStage == nullptr ? nullptr : IngameStage->Restaurant();
  targetCustomer = restaurant == nullptr ? nullptr : restaurant->FindCustomerWaitingFood(line);
  if (targetCustomer == nullptr || !targetCustomer->WaitServe(line) ||
      !targetCustomer->ReadyToReceiveFood(line)) {
    // There is no counter on this route to put the portion back on, so it is dropped and the cat
    // is freed.
    engine::Log().warn("{}: nobody waits for the portion of machine {}", name, line);
    targetCustomer = nullptr;
    FoodInfo.reset();
    EndJob();
    return;
  }
  TargetPosition = targetCustomer->GetOrderTrans().XY();
  NextAction = Arrival::ServeFood;
  ChangeState(State::Move);
  // The cat is still busy carrying, but its work at the machine has ended, so other cats may now
  // have something to do.
  RunDispatcher();
}

void StaffCashier::ServeFood() {
  if (targetCustomer == nullptr || !FoodInfo) {
    FoodInfo.reset();
    targetCustomer = nullptr;
    EndJob();
    return;
  }
  const int line = FoodInfo->itemIdx;
  // The player is paid the modified sale price, while the tip below is based on the portion's
  // unmodified value.
  const engine::BigInteger price = FloorModifiers::SalePrice(FoodInfo->itemValue);
  if (UserDataSystem* user = FloorData::User()) {
    user->SetReward(static_cast<int>(Config::RewardType::Currency),
                    static_cast<int>(Config::CurrencyID::Money), price, true);
  }
  ICustomer* customer = targetCustomer;
  // Copied out because the reset on the next line destroys the portion.
  const engine::BigInteger value = FoodInfo->itemValue;
  FoodInfo.reset();
  targetCustomer = nullptr;
  customer->SetTip(line, value);
  customer->ReceiveFood(line, price);
  EndJob();
}
