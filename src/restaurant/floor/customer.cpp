/*
 * Holds the order book and the rules that guests share, and runs the guest who sits at a desk.
 * GetOutOrder, WaitServe and ReadyToReceiveFood each move one portion of a line on to its next
 * count, and ReceiveFood takes it off the last, so a portion must pass through them in that order.
 * A desk guest gets its seat in Init, walks there in Tick, has its order drawn by CreateOrder, and
 * leaves with the ReceiveFood call after which no line is open. A group's guest also rides the
 * group's vehicle before and after.
 */
#include "restaurant/floor/customer.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "core/config.h"
#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/game_type.h"
#include "playerdata/records/main_food_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/floor_modifiers.h"
#include "restaurant/floor/in_game_path.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "systems/ability_system.h"
#include "systems/buff_system.h"
#include "systems/income_rules.h"

namespace {

// Walking speed in hundredths when the Define table has no "customer_move_speed".
constexpr float kDefaultCustomerSpeed = 1.5f;
constexpr int kPercent = 100;
// Common looks of guests when the Define table has no count.
constexpr int kDefaultCustomerTypes = 1;

}  // namespace

// ---------------------------------------------------------------- ICustomer

bool ICustomer::Init(InGameRestaurantStage& stage, int createOrder, int group) {
  static_cast<void>(createOrder);
  static_cast<void>(group);
  IngameStage = &stage;
  deltaTime = 0.0f;
  const int speed = FloorData::DefineValue("customer_move_speed", -1);
  // The table holds hundredths: 150 becomes 1.5. The -1 stands for a missing entry, so an entry of
  // 0 is kept as speed 0.
  originMoveSpeed = speed < 0 ? kDefaultCustomerSpeed : static_cast<float>(speed) / kPercent;
  // Set before UpdateSpeed, which returns early for a car or a base speed of 0 and would leave the
  // last visit's speed in place.
  moveSpeed = originMoveSpeed;
  OrderFoodList.clear();
  costume_ability204_value = FloorData::DefineValue("costume_ability204_value", 0);
  UpdateCriticalRatio();
  UpdateSpeed();
  // Pooled guests are initialised again and again: one set of watches at a time.
  buffWatches_.Clear();
  FloorModifiers::WatchBuffs(buffWatches_, [this](BuffSystem::BuffType type) {
    if (type == BuffSystem::BuffType::TipCritical) {
      UpdateCriticalRatio();
    } else if (type == BuffSystem::BuffType::CustomerSpeed) {
      UpdateSpeed();
    }
  });
  return true;
}

void ICustomer::ReceiveFood(int itemIdx, const engine::BigInteger& itemPrice) {
  static_cast<void>(itemPrice);
  if (OrderInfo* line = FirstLine(itemIdx, &OrderInfo::CompleteCount)) {
    --line->CompleteCount;
  }
}

void ICustomer::SetTip(int slotIdx, const engine::BigInteger& originPrice) {
  // Only the kinds of guest that have a jar to put it in (a seat's or the window's) tip.
  static_cast<void>(slotIdx);
  static_cast<void>(originPrice);
}

// Empty when there is no game root or the abilities throw no tip, and callers then add nothing to
// a jar. The critical roll is made once and returned with the value, so the flag matches the
// amount.
std::optional<ICustomer::ThrownTip> ICustomer::ThrowTip(
    int slotIdx, const engine::BigInteger& originPrice) const {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return std::nullopt;
  }
  const AbilitySystem& abilities = root->AbilitySystem();
  if (!abilities.isThrowTip()) {
    return std::nullopt;
  }
  const SlotData* slot = FloorData::SlotOf(slotIdx);
  const float production = slot == nullptr ? 0.0f : slot->ProductionTime;
  const bool critical = isCritical();
  return ThrownTip{
      IncomeRules::Tip(abilities, originPrice, production, critical, costume_ability204_value),
      critical};
}

void ICustomer::RaiseOrderPlaced() {
  if (IngameStage != nullptr) {
    IngameStage->Events().Raise(OrderPlaced{this, position});
  }
}

// On its way with portions that nobody has taken up yet; a CarCustomer is in this state while it
// drives to the pick-up window.
bool ICustomer::isWaitLine() const {
  return state == State::Wait &&
         std::any_of(OrderFoodList.begin(), OrderFoodList.end(),
                     [](const OrderInfo& line) { return line.OrderCount > 0; });
}

bool ICustomer::isWaitFood() const {
  return state == State::WaitFood &&
         std::any_of(OrderFoodList.begin(), OrderFoodList.end(),
                     [](const OrderInfo& line) { return line.OrderCount > 0; });
}

bool ICustomer::isWaitServe() const {
  return state == State::WaitFood &&
         std::any_of(OrderFoodList.begin(), OrderFoodList.end(),
                     [](const OrderInfo& line) { return line.MakeCount > 0; });
}

// Each call rolls anew and uses up a draw of the game's random stream, although the method is
// const. Ask once per tip and keep the answer.
bool ICustomer::isCritical() const {
  return engine::GameRandom().Chance(CriticalRatio);
}

// A sideways move wins over any vertical part: from (0, 0) to (1, 5) is Right. Only with equal x
// does y decide, and two equal points give Front.
ICustomer::Direction ICustomer::GetDir(engine::Vec2 curPos, engine::Vec2 nextPos) {
  if (curPos.x < nextPos.x) {
    return Direction::Right;
  }
  if (nextPos.x < curPos.x) {
    return Direction::Left;
  }
  return curPos.y < nextPos.y ? Direction::Back : Direction::Front;
}

// The argument count names the counter that must be above 0. Lines may repeat a menu: if two lines
// ask for machine 3, the first with CompleteCount 0 and the second with 1, the second is returned.
// The pointer leads into OrderFoodList, so use it before the list is cleared or grows; null means
// that no line fits.
ICustomer::OrderInfo* ICustomer::FirstLine(int itemIdx, int OrderInfo::*count) {
  for (OrderInfo& line : OrderFoodList) {
    if (line.MenuIdx == itemIdx && line.*count > 0) {
      return &line;
    }
  }
  return nullptr;
}

// Moves one portion into the making: OrderCount 2 and MakeCount 0 become 1 and 1. A false return
// leaves the counts as they were, as in the two steps below.
bool ICustomer::GetOutOrder(int itemIdx) {
  OrderInfo* line = FirstLine(itemIdx, &OrderInfo::OrderCount);
  if (line == nullptr) {
    return false;
  }
  --line->OrderCount;
  ++line->MakeCount;
  return true;
}

bool ICustomer::WaitServe(int itemIdx) {
  OrderInfo* line = FirstLine(itemIdx, &OrderInfo::MakeCount);
  if (line == nullptr) {
    return false;
  }
  --line->MakeCount;
  ++line->WaitServeCount;
  return true;
}

bool ICustomer::ReadyToReceiveFood(int itemIdx) {
  OrderInfo* line = FirstLine(itemIdx, &OrderInfo::WaitServeCount);
  if (line == nullptr) {
    return false;
  }
  --line->WaitServeCount;
  ++line->CompleteCount;
  return true;
}

// A car and a base speed of 0 keep what Init set. A buff of 120 on a base of 1.5 gives 1.8. The
// sum starts from originMoveSpeed, not moveSpeed, so repeated updates do not pile up.
void ICustomer::UpdateSpeed() {
  if (CustomerType == Type::Car || originMoveSpeed == 0.0f) {
    return;
  }
  const float value = FloorModifiers::CustomerSpeedValue();
  // A percentage of the base speed; no buff (or a broken one) walks at the base speed.
  moveSpeed =
      std::isfinite(value) && value > 1.0f ? value * originMoveSpeed / kPercent : originMoveSpeed;
}

void ICustomer::UpdateCriticalRatio() {
  CriticalRatio = FloorModifiers::TipCriticalRatio();
}

// Only money of exactly 0 leads to a grant. Both callers have checked that CurMode is set and that
// no machine is installed.
void ICustomer::GrantFirstMachineWhenBroke(UserDataSystem& user) {
  // Nothing installed and nothing to install it with: the first machine's price is granted,
  // so a new floor can never be stuck.
  if (IngameStage == nullptr || user.CurMode->Money().Value() != engine::BigInteger(0)) {
    return;
  }
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  const auto price = machines == nullptr ? std::nullopt
                                         : Varnholt::StageMachineExtention::GetInstallPrice(
                                               *machines, IngameStage->StageIdx, 1);
  if (price) {
    user.SetReward(static_cast<int>(Config::RewardType::Currency),
                   static_cast<int>(Config::CurrencyID::Money), *price, true);
  }
  IngameStage->UpdateSlotOpenStatus();
}

// Only the state goes back; seat, path and order list stay, and the dispatcher is not run here.
void ICustomer::SetReturnWait() {
  engine::Log().debug("{} is returned", name);
  state = State::WaitOrder;
}

// ---------------------------------------------------------------- Customer

bool Customer::Init(InGameRestaurantStage& stage, int createOrder, int group) {
  CustomerType = Type::Normal;
  ICustomer::Init(stage, createOrder, group);
  if (CharacterAddress.empty()) {
    LoadCharacter();
  }
  OrderBubbleCount = 0;
  Group = group >= 0 ? stage.GetCustomerGroup(group) : nullptr;
  if (Group != nullptr) {
    // Seated at the group's desk from the start, riding its vehicle until it is dropped.
    IngameDesk = Group->Desk();
    if (IngameDesk == nullptr || !IngameDesk->EnterCustomer(*this)) {
      // Undone so that later calls do not treat the guest as seated at a desk that refused it.
      IngameDesk = nullptr;
      Group = nullptr;
      return false;
    }
    CurPath = IngameDesk->EnterPathOf(DeskSeatNum);
    state = State::WaitEnter;
    moveDelay = 0.0f;
    position = Group->GetCustomerTrans(DeskSeatNum);
    return true;
  }
  IngameDesk = stage.FindEmptyDeskAndEnter(*this);
  if (IngameDesk == nullptr) {
    return false;
  }
  CurPath = IngameDesk->EnterPathOf(DeskSeatNum);
  state = State::Enter;
  // The desk is taken before the delay runs, so a guest who starts later already holds a seat.
  // With createOrder 2 the delay is 2.
  moveDelay = static_cast<float>(createOrder);
  OrderBubbleCount = 0;
  position = CurPath != nullptr ? engine::Vec3(CurPath->GetPathByRatio(0.0f)) : stage.EnterTrans;
  return true;
}

// A count of -1 falls back to the Define table, 0 gives 1 and 3 gives 3, so the draw has at least
// one look to choose from.
int Customer::LookCount(const Varnholt::StageSetData* row) {
  if (row == nullptr || row->specific_customer_count() < 0) {
    return std::max(1, FloorData::DefineValue("customer_type_count", kDefaultCustomerTypes));
  }
  return std::max(1, row->specific_customer_count());
}

// The first test must match the one in LookCount, so that n belongs to the set it was drawn for.
// Region 5 with n 3 gives Character_Customer_Event5_03 in event play and
// Character_Customer_Region5_3 otherwise.
std::string Customer::LookAddress(const Varnholt::StageSetData* row, bool eventPlay, int n) {
  if (row == nullptr || row->specific_customer_count() < 0) {
    return fmt::format("Character_Customer_{}", n);
  }
  return eventPlay ? fmt::format("Character_Customer_Event{}_{:02d}", row->region(), n)
                   : fmt::format("Character_Customer_Region{}_{}", row->region(), n);
}

void Customer::LoadCharacter() {
  // Looks are cosmetic: their draws never change what happens on the floor.
  engine::Random& random = engine::CosmeticRandom();
  const Varnholt::StageSetData* row =
      IngameStage == nullptr ? nullptr : FloorData::StageRow(IngameStage->StageIdx);
  const GameRoot* root = GameRoot::Existing();
  const bool eventPlay = root != nullptr && root->CurGameType == GameType::Event;
  CharacterAddress = LookAddress(row, eventPlay, random.Range(1, LookCount(row) + 1));
}

engine::Vec3 Customer::GetOrderTrans() const {
  if (IngameDesk == nullptr || DeskSeatNum < 0 ||
      DeskSeatNum >= static_cast<int>(IngameDesk->DeskTrans.size())) {
    return position;
  }
  return IngameDesk->DeskTrans[static_cast<std::size_t>(DeskSeatNum)];
}

engine::Vec3 Customer::GetOrderLineTrans() const {
  return IngameDesk == nullptr ? position : IngameDesk->Position;
}

// Draws one menu and a number of portions of it. Unlike the car's order it leaves the state as it
// is, and it appends to OrderFoodList, which Init emptied.
void Customer::CreateOrder() {
  StageData* stageData = FloorData::CurStage();
  UserDataSystem* user = FloorData::User();
  if (stageData == nullptr || user == nullptr || user->CurMode == nullptr ||
      IngameStage == nullptr) {
    return;
  }
  engine::Random& random = engine::GameRandom();
  candidates_.clear();
  for (const auto& [machine, slot] : stageData->SlotState) {
    if (slot && slot->SlotCountProperty.Value() > 0) {
      candidates_.push_back(machine);
    }
  }
  std::size_t index = 0;
  const int featured = user->CurMode->GetMainFoodData().SelectFoodProperty.Value();
  if (featured <= 0) {
    index = random.PickIndex(candidates_.size());
  } else {
    const auto at = std::find(candidates_.begin(), candidates_.end(), featured);
    const std::size_t featuredIndex =
        at == candidates_.end() ? 0 : static_cast<std::size_t>(at - candidates_.begin());
    const int rate = FloorData::DefineValue("hit_menu_rate", 0);
    // Fewer than two candidates also take this branch: the loop below redraws until it gets away
    // from featuredIndex, and with one candidate it could not end.
    if (random.Range(0, kPercent) < rate || candidates_.size() < 2) {
      index = featuredIndex;
    } else {
      do {
        index = random.PickIndex(candidates_.size());
      } while (index == featuredIndex);
    }
  }
  int machine = 1;
  if (candidates_.empty()) {
    GrantFirstMachineWhenBroke(*user);
  } else {
    machine = candidates_[index];
  }
  const SlotData* slot = FloorData::SlotOf(machine);
  const int copies = slot == nullptr ? 0 : slot->SlotCount;
  const int count = copies <= 0 ? 1 : random.Range(1, copies + 1);
  OrderFoodList.emplace_back(machine, count);
  OrderBubbleCount = count;
  RaiseOrderPlaced();
  if (InGameRestaurant* restaurant = IngameStage->Restaurant()) {
    for (int i = 0; i < count; ++i) {
      restaurant->ActionNextStaff();
    }
  }
}

void Customer::ReceiveFood(int itemIdx, const engine::BigInteger& itemPrice) {
  OrderInfo* line = FirstLine(itemIdx, &OrderInfo::CompleteCount);
  if (line == nullptr) {
    engine::Log().warn("{}: a portion of machine {} arrived that nobody carried", name, itemIdx);
    return;
  }
  --line->CompleteCount;
  // Read while line still points into the list, since the calls below reach the desk, the
  // listeners and the restaurant.
  const int remaining = line->RemainCount();
  if (IngameDesk != nullptr) {
    IngameDesk->ShowValueEffect(DeskSeatNum, itemPrice);
  }
  const bool anyOpen = std::any_of(OrderFoodList.begin(), OrderFoodList.end(),
                                   [](const OrderInfo& l) { return l.RemainCount() > 0; });
  if (!anyOpen && IngameDesk != nullptr) {
    deltaTime = 0.0f;
    // The exit path is fetched while the desk and seat still belong to the guest. After
    // OutCustomer the desk pointer is dropped, so the walk out must not need it.
    CurPath = IngameDesk->ExitPathOf(DeskSeatNum);
    IngameDesk->OutCustomer(*this);
    IngameDesk = nullptr;
    state = State::Out;
    if (IngameStage != nullptr) {
      IngameStage->Events().Raise(GuestLeaving{this, position});
    }
    // A lone guest is replaced at once, but only after it has left its desk, so the new one can
    // find the seat. Group members are not replaced one by one.
    if (IngameStage != nullptr && Group == nullptr) {
      if (InGameRestaurant* restaurant = IngameStage->Restaurant()) {
        restaurant->CreateCustomer(0, -1, nullptr);
      }
    }
  }
  OrderBubbleCount = remaining;
}

// Returns true at the end of the path, or at once without a path. The guest is placed for the time
// reached so far and then advanced: at moveSpeed 1.5 a frame of 0.1 adds 0.15 to deltaTime, which
// shows on the next call.
bool Customer::StepPath(float frameDeltaTime) {
  if (CurPath == nullptr) {
    return true;
  }
  const float ratio = CurPath->GetPathRatioByTime(deltaTime);
  const engine::Vec2 next = CurPath->GetPathByRatio(ratio);
  dir = GetDir(position.XY(), next);
  position = engine::Vec3(next, position.z);
  if (ratio >= 1.0f) {
    return true;
  }
  deltaTime += frameDeltaTime * moveSpeed;
  return false;
}

// The tip lands in the jar at the seat.
void Customer::SetTip(int slotIdx, const engine::BigInteger& originPrice) {
  if (IngameDesk == nullptr) {
    return;
  }
  if (const std::optional<ThrownTip> tip = ThrowTip(slotIdx, originPrice)) {
    IngameDesk->AddTip(DeskSeatNum, tip->value, tip->critical);
  }
}

// Ends the ride. With no path to walk the guest counts as arrived and goes straight to WaitOrder,
// and the dispatcher runs as after a walk.
void Customer::EnterStart() {
  deltaTime = 0.0f;
  if (CurPath != nullptr) {
    state = State::Enter;
    return;
  }
  state = State::WaitOrder;
  if (IngameStage != nullptr) {
    IngameStage->RunDispatcher();
  }
}

// With both path and group cleared, the next Tick in Out finds StepPath true at once and runs
// OnEnd, without a walk and without calling ExitGroup.
void Customer::LeaveGroup() {
  if (IngameDesk != nullptr) {
    IngameDesk->OutCustomer(*this);
  }
  IngameDesk = nullptr;
  Group = nullptr;
  CurPath = nullptr;
  OrderFoodList.clear();
  state = State::Out;
}

void Customer::Tick(float frameDeltaTime) {
  switch (state) {
    case State::Enter:
      if (moveDelay > 0.0f) {
        moveDelay -= frameDeltaTime;
        break;
      }
      if (StepPath(frameDeltaTime)) {
        state = State::WaitOrder;
        if (IngameDesk != nullptr &&
            DeskSeatNum < static_cast<int>(IngameDesk->ValueEffectTrans.size())) {
          dir = GetDir(position.XY(),
                       IngameDesk->ValueEffectTrans[static_cast<std::size_t>(DeskSeatNum)].XY());
        }
        if (IngameStage != nullptr) {
          IngameStage->RunDispatcher();
        }
      }
      break;
    case State::Out:
      if (Group != nullptr) {
        // Back at its vehicle seat: on board, waiting for the others.
        if (StepPath(frameDeltaTime)) {
          // Set before ExitGroup, so that a state the group gives this guest there is not
          // overwritten.
          state = State::WaitOut;
          Group->ExitGroup();
        }
        break;
      }
      if (StepPath(frameDeltaTime)) {
        if (OnEnd) {
          // Cleared before it runs: the pool may hand this guest out again inside it.
          auto end = std::move(OnEnd);
          OnEnd = nullptr;
          end(*this);
        }
      }
      break;
    case State::WaitEnter:
    case State::WaitOut:
      // Riding: the seat moves with the vehicle.
      if (Group != nullptr) {
        position = Group->GetCustomerTrans(DeskSeatNum);
      }
      break;
    case State::WaitOrder:
    case State::ProcessOrder:
    case State::Wait:
    case State::WaitFood:
      break;
  }
}
