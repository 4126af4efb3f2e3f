/*
 * Runs a drive-through guest as a state machine on the front's three lanes. Tick drives the entry
 * lane and stops in WaitOrder; CreateOrder draws the lines and switches to the order lane; Tick
 * then stops in WaitFood, and the ReceiveFood call that closes the last line switches to the exit
 * lane. deltaTime is the path time along the current lane and restarts at 0 with each new lane.
 * Init must succeed first, since it supplies the front and the entry lane.
 */
#include "restaurant/floor/car_customer.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/config.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/main_food_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_stage.h"

namespace {

constexpr int kPercent = 100;
// Looks of cars on stages without looks of their own, when the Define table has no count.
constexpr int kDefaultCarTypes = 1;
// A move shorter than this (squared) leaves the drawing's heading as it was.
constexpr float kStillSquared = 1e-12f;

}  // namespace

void CarCustomer::OrderBubble::SetCount(int value) {
  count = value;
  shown = value > 0;
}

bool CarCustomer::Init(InGameRestaurantStage& stage, int createOrder, int group) {
  // Set before the base Init, whose UpdateSpeed tests it: a car keeps the base speed whatever the
  // guests' speed buff says.
  CustomerType = Type::Car;
  ICustomer::Init(stage, createOrder, group);
  IngameFront = stage.GetFront();
  if (IngameFront == nullptr || !IngameFront->IsReady()) {
    IngameFront = nullptr;
    // Without a lane Tick returns at once, so a car that failed here stands still.
    CurPath = nullptr;
    return false;
  }
  CurPath = &IngameFront->EnterPath;
  state = State::Enter;
  // Counted down by Tick before the car moves: the third car, createOrder 2, waits 2 * 3 = 6.
  moveDelay = static_cast<float>(createOrder) * kDelayPerOrder;
  // Until the queue step places it, a car waits at the start of its lane: a stop left over
  // from its last visit could run it into the car ahead.
  TargetTime = 0.0f;
  onLane_ = false;
  AniState = {};
  for (OrderBubble& bubble : OrderUI) {
    bubble.SetCount(0);
  }
  if (CharacterAddress.empty()) {
    LoadCharacter();
  }
  return true;
}

int CarCustomer::LookCount(const Varnholt::StageSetData* row) {
  if (row == nullptr || row->specific_customer_count() < 0) {
    return std::max(1, FloorData::DefineValue("car_type_count", kDefaultCarTypes));
  }
  return std::max(1, row->specific_customer_count());
}

// The test for the common looks must stay the same as in LookCount, or n would be drawn from one
// set's count and used in the other set's address.
std::string CarCustomer::LookAddress(const Varnholt::StageSetData* row, int n) {
  if (row == nullptr || row->specific_customer_count() < 0) {
    return fmt::format("Car_Customer_{}", n);
  }
  // Cars have no event looks of their own: an event stage's region is its theme.
  return fmt::format("Car_Customer_Region{}_{}", row->region(), n);
}

void CarCustomer::LoadCharacter() {
  // Looks are cosmetic: their draws never change what happens on the floor.
  engine::Random& random = engine::CosmeticRandom();
  const Varnholt::StageSetData* row =
      IngameStage == nullptr ? nullptr : FloorData::StageRow(IngameStage->StageIdx);
  CharacterAddress = LookAddress(row, random.Range(1, LookCount(row) + 1));
}

engine::Vec3 CarCustomer::GetReceiveTrans() const {
  return IngameFront == nullptr ? position : IngameFront->ReceiveStaffTrans;
}

engine::Vec3 CarCustomer::GetOrderTrans() const {
  return IngameFront == nullptr ? position : IngameFront->StaffTrans;
}

engine::Vec3 CarCustomer::GetOrderLineTrans() const {
  return IngameFront == nullptr ? position : IngameFront->Position;
}

// Fills drawn_ with indexes into candidates_, not with machine numbers. Without a featured dish
// lineCount must not exceed the number of candidates, or count - i would reach 0 and then wrap
// around.
void CarCustomer::DrawLines(std::size_t lineCount) {
  engine::Random& random = engine::GameRandom();
  const std::size_t count = candidates_.size();
  const int featured = FloorData::User()->CurMode->GetMainFoodData().SelectFoodProperty.Value();
  drawn_.clear();
  if (featured <= 0) {
    // Distinct menus: the first lineCount entries of a partly shuffled index list.
    for (std::size_t i = 0; i < count; ++i) {
      drawn_.push_back(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < lineCount; ++i) {
      // With 5 menus and 2 lines, entry 0 swaps with one of 0 to 4 and entry 1 with one of 1 to 4,
      // so an index once placed is not moved again.
      const std::size_t j = i + random.PickIndex(count - i);
      std::swap(drawn_[i], drawn_[j]);
    }
    drawn_.resize(lineCount);
    return;
  }
  // With a featured dish each line is drawn by itself, so lines may repeat a menu.
  const auto at = std::find(candidates_.begin(), candidates_.end(), featured);
  const std::size_t featuredIndex =
      at == candidates_.end() ? 0 : static_cast<std::size_t>(at - candidates_.begin());
  const int rate = FloorData::DefineValue("hit_menu_rate", 0);
  for (std::size_t line = 0; line < lineCount; ++line) {
    std::size_t index = 0;
    // A rate of 30 lets rolls 0 to 29 through; a rate of 0 lets none through, as the roll starts
    // at 0.
    if (random.Range(0, kPercent) < rate) {
      index = featuredIndex;
    } else {
      index = random.PickIndex(count);
      // A miss must not land on the featured dish, or its share would rise above the rate. With a
      // single candidate there is nothing else to draw and the loop would never end, hence the
      // test on count.
      while (count >= 2 && index == featuredIndex) {
        index = random.PickIndex(count);
      }
    }
    drawn_.push_back(static_cast<int>(index));
  }
}

void CarCustomer::CreateOrder() {
  StageData* stageData = FloorData::CurStage();
  UserDataSystem* user = FloorData::User();
  if (stageData == nullptr || user == nullptr || user->CurMode == nullptr ||
      IngameStage == nullptr || IngameFront == nullptr) {
    return;
  }
  engine::Random& random = engine::GameRandom();
  candidates_.clear();
  for (const auto& [machine, slot] : stageData->SlotState) {
    if (slot && slot->SlotCountProperty.Value() > 0) {
      candidates_.push_back(machine);
    }
  }
  const int drawnLines = random.Range(1, static_cast<int>(candidates_.size()) + 1);
  // The cap keeps OrderUI[i] below in range, as there is one bubble per possible line. It is
  // applied after the draw, so with 10 menus the rolls 4 to 10 all become 4 lines.
  const auto lines = static_cast<std::size_t>(std::min(drawnLines, kMaxOrderLines));
  if (candidates_.empty()) {
    GrantFirstMachineWhenBroke(*user);
    candidates_.push_back(1);
  }
  DrawLines(lines);
  OrderFoodList.clear();
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    const int machine = candidates_[static_cast<std::size_t>(drawn_[i])];
    const SlotData* slot = FloorData::SlotOf(machine);
    const int copies = slot == nullptr ? 0 : slot->SlotCount;
    // A machine with 3 copies is ordered 1 to 3 times. Without a slot record or copies the line
    // asks for one portion, so no line is empty.
    const int count = copies <= 0 ? 1 : random.Range(1, copies + 1);
    OrderFoodList.emplace_back(machine, count);
    OrderUI[i].SetCount(count);
    OrderUI[i].SetOrderItem(machine);
  }
  // Listeners run with the order list filled, but before the state and the lane are switched.
  RaiseOrderPlaced();
  state = State::Wait;
  CurPath = &IngameFront->OrderPath;
  deltaTime = 0.0f;
  // Cooks start on the lines while the car drives on to the pick-up window.
  if (InGameRestaurant* restaurant = IngameStage->Restaurant()) {
    restaurant->ActionNextStaff();
    restaurant->MoveCar();
  }
}

void CarCustomer::ReceiveFood(int itemIdx, const engine::BigInteger& itemPrice) {
  OrderInfo* line = FirstLine(itemIdx, &OrderInfo::CompleteCount);
  if (line == nullptr) {
    // A portion this car was not waiting for: it changes nothing, and above all it never sends
    // the car off a second time, which would bring a car too many.
    engine::Log().warn("{}: a portion of machine {} arrived that nobody carried", name, itemIdx);
    return;
  }
  --line->CompleteCount;
  if (IngameFront != nullptr) {
    IngameFront->ShowValueEffect(itemPrice);
  }
  // Looks at every line, since they can finish in any order; the car leaves only when none has a
  // portion to come.
  const bool anyOpen = std::any_of(OrderFoodList.begin(), OrderFoodList.end(),
                                   [](const OrderInfo& l) { return l.RemainCount() > 0; });
  if (!anyOpen && IngameFront != nullptr) {
    deltaTime = 0.0f;
    CurPath = &IngameFront->ExitPath;
    state = State::Out;
    ++IngameFront->servedCars;
    if (IngameStage != nullptr) {
      IngameStage->Events().Raise(CarLeaving{this});
    }
    if (InGameRestaurant* restaurant =
            IngameStage == nullptr ? nullptr : IngameStage->Restaurant()) {
      restaurant->MoveCar();
      // The callback may run after this call has ended, so it holds a handle and moves the queue
      // only if Get still finds the restaurant.
      const engine::Handle<InGameRestaurant> mode(restaurant);
      restaurant->CreateCar(0, [mode](int) {
        if (InGameRestaurant* alive = mode.Get()) {
          alive->MoveCar();
        }
      });
    }
  }
  for (std::size_t i = 0; i < OrderFoodList.size() && i < OrderUI.size(); ++i) {
    OrderUI[i].SetCount(OrderFoodList[i].RemainCount());
  }
}

void CarCustomer::SetTip(int slotIdx, const engine::BigInteger& originPrice) {
  if (IngameFront == nullptr) {
    return;
  }
  if (const std::optional<ThrownTip> tip = ThrowTip(slotIdx, originPrice)) {
    IngameFront->AddTip(tip->value, tip->critical);
  }
}

// The tests run in order and depend on the state shown: from Right, an angle of 30 gives
// TurnRight, then -90 gives Top, and then -120 gives TurnRightBottom. An angle that fits no case
// keeps the present state. The names are string literals, so the stored string_view stays valid.
void CarCustomer::SetAni(float angle) {
  std::string_view next;
  if (angle == 0.0f) {
    next = "Right";
  } else if (angle >= 179.0f) {
    next = "Left";
  } else if (angle > -5.0f && AniState == "Right") {
    next = "TurnRight";
  } else if (static_cast<double>(angle) >= -90.1 && angle <= -90.0f) {
    next = "Top";
  } else if (angle < -89.0f && (AniState == "Top" || AniState == "TurnRight")) {
    next = "TurnRightBottom";
  } else {
    return;
  }
  if (AniState != next) {
    AniState = next;
  }
}

// Returns false only for the first placement after Init. Later it returns true even if the car
// stood still, and angle is then atan2(0, 0), which is 0.
bool CarCustomer::PlaceOnPath(float& angle) {
  const engine::Vec2 old = position.XY();
  const engine::Vec2 next = CurPath->GetPathByTime(deltaTime);
  position = engine::Vec3(next, position.z);
  const engine::Vec2 moved = next - old;
  angle = std::atan2(moved.y, moved.x) * kDegreesPerRadian;
  const bool wasOnLane = onLane_;
  onLane_ = true;
  if (!wasOnLane) {
    // Coming onto the lane from out of sight is no move to turn for.
    return false;
  }
  if (moved.x * moved.x + moved.y * moved.y > kStillSquared) {
    Heading = angle;
  }
  return true;
}

void CarCustomer::RunDispatcher() {
  if (IngameStage != nullptr) {
    IngameStage->RunDispatcher();
  }
}

void CarCustomer::Tick(float frameDeltaTime) {
  if (CurPath == nullptr) {
    return;
  }
  float angle = 0.0f;
  switch (state) {
    case State::Enter: {
      if (moveDelay > 0.0f) {
        moveDelay -= frameDeltaTime;
        break;
      }
      const bool moved = PlaceOnPath(angle);
      // The car is placed first and its time advanced afterwards. At TargetTime it is held: with a
      // target of 4 on a lane of 10 it waits near 4 until SetMove raises the target, and only the
      // lane's end counts as arrival.
      if (deltaTime < TargetTime) {
        if (moved) {
          SetAni(angle);
        }
        deltaTime += frameDeltaTime * moveSpeed;
      } else if (deltaTime >= CurPath->TotalDuration()) {
        deltaTime = 0.0f;
        state = State::WaitOrder;
        RunDispatcher();
      }
      break;
    }
    case State::Wait: {
      const engine::Vec2 old = position.XY();
      const bool moved = PlaceOnPath(angle);
      if (deltaTime < TargetTime) {
        // A tick without a sideways move is skipped, because a standing car's angle of 0 would be
        // shown as Right.
        if (moved && position.x != old.x) {
          SetAni(angle);
        }
        deltaTime += frameDeltaTime * moveSpeed;
      } else if (deltaTime >= CurPath->TotalDuration()) {
        deltaTime = 0.0f;
        state = State::WaitFood;
        RunDispatcher();
      }
      break;
    }
    case State::Out:
      PlaceOnPath(angle);
      if (CurPath->GetPathRatioByTime(deltaTime) >= 1.0f) {
        if (OnEnd) {
          // Cleared before it runs: the pool may hand this car out again inside it.
          auto end = std::move(OnEnd);
          OnEnd = nullptr;
          end(*this);
        }
        // The car may already be in use again after its end call, so the tick stops here without
        // touching deltaTime.
        break;
      }
      deltaTime += frameDeltaTime * moveSpeed * kLeaveSpeedFactor;
      break;
    case State::WaitEnter:
    case State::WaitOrder:
    case State::ProcessOrder:
    case State::WaitFood:
    case State::WaitOut:
      break;
  }
}
