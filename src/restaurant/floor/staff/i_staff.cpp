/*
 * Runs one staff cat on the stage floor as a small state machine. Tick spends each frame's time on
 * the current state: a walk along copied route nodes, a wait, or the timing of a job that closes
 * with FinishJob. Arrivals and job ends go through ChangeState first and call the floor's
 * dispatcher afterwards, so it finds the cat in its new state. Speed, production factor and the
 * two chances are cached values, worked out in Init and again when a staff speed or a buff
 * changes. IngameStage links all of it to the routes, events and records of the floor.
 */
#include "restaurant/floor/staff/i_staff.h"

#include <algorithm>
#include <cmath>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/records/staff_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/floor_modifiers.h"
#include "restaurant/floor/in_game_astar.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_stage.h"

namespace {

// Closer than this to a cell centre counts as standing on it.
constexpr float kArrivedDistance = 0.001f;
constexpr float kPercent = 100.0f;

// A factor from data used as a divisor: not a positive number counts as none.
float SafeDivisor(float value) {
  // Zero, negative, NaN and infinite factors all become 1, which leaves a duration divided by the
  // result unchanged.
  return std::isfinite(value) && value > 0.0f ? value : 1.0f;
}

}  // namespace

// Places the cat and resets what an earlier Init may have left. The signs of the two indexes tell
// the kinds apart: both negative is the offer cat, both zero or more a hired part-timer, and index
// 3 with eventstaffIdx -1 an ordinary cat, for which isEventStaff is false.
void IStaff::Init(InGameRestaurantStage& stage, int index, int eventstaffIdx, bool isSelf,
                  bool isClosed, bool isHelper) {
  IngameStage = &stage;
  isHelperStaff = isHelper;
  state = isClosed ? State::Closed : State::Idle;
  Boxed = isClosed;
  EventStaffIdx = eventstaffIdx;
  isEventStaff = (index < 0 && eventstaffIdx < 0) || (index >= 0 && eventstaffIdx >= 0);
  FoodInfo.reset();
  bSelf = isSelf;
  costume_ability403_value =
      static_cast<float>(FloorData::DefineValue("costume_ability403_value", 100));
  // The data value is a percentage: 80 gives 0.8, and the fallback of 100 gives 1.0.
  // CalculateSpeed needs this both as its fallback and as the unit of the bonus, so it must be set
  // first.
  crew_default_speed =
      static_cast<float>(FloorData::DefineValue("crew_move_speed", static_cast<int>(kPercent))) /
      kPercent;
  CalculateSpeed();
  // Clearing first keeps a repeated Init from leaving two callbacks for the same change.
  subscriptions_.Clear();
  if (StaffData* staff = FloorData::StaffOf(StaffType)) {
    subscriptions_.Add(staff->SpeedProperty.Subscribe([this](float) { CalculateSpeed(); }));
  }
  CalculateProductionBuffValue();
  CalculateCriticalRatio();
  CalculateDirectMakeRatio();
  FloorModifiers::WatchBuffs(subscriptions_,
                             [this](BuffSystem::BuffType type) { UpdateBuff(type); });

  Visible = true;
  RapidUIShown = false;
  EndTime = engine::DateTime();
  if (index < 0 && eventstaffIdx < 0) {
    // The offer cat stands at the event spot, boxed in no box: it takes no work until hired.
    state = State::Closed;
    Boxed = false;
    position = stage.EventStaffTrans;
    CurPos = position;
    TargetPosition = position.XY();
    return;
  }
  const std::vector<engine::Vec3>& spots = stage.GetSpawnTransform(StaffType);
  const int closedBefore =
      stage.Restaurant() == nullptr ? 0 : stage.Restaurant()->GetClosedStaff(StaffType);
  // Cats counted as closed shift the place: index 2 with one closed cat takes spots[3]. A number
  // outside the list falls back to the first spot, and with no spots at all the position stays as
  // it was.
  const int spot = index + closedBefore;
  if (!spots.empty()) {
    position = spot >= 0 && spot < static_cast<int>(spots.size())
                   ? spots[static_cast<std::size_t>(spot)]
                   : spots.front();
  }
  CurPos = position;
  TargetPosition = position.XY();
  // Without a matching record EndTime keeps its reset value; EndJob reads zero ticks as no end at
  // all.
  if (EventStaffIdx >= 0) {
    // A hired part-timer works until its saved end.
    if (const UserDataSystem* user = FloorData::User()) {
      for (const EventStaffData& record : user->userEventData.EventStaffs) {
        if (record.Idx == EventStaffIdx) {
          EndTime = record.EndTime;
          break;
        }
      }
    }
  }
  if (isHelperStaff) {
    // The helper stays for the invitation's time and leaves after the job it is on then.
    const UserDataSystem* user = FloorData::User();
    const std::int64_t stay = FloorData::DefineValue("invite_appear_timer", 0);
    if (user != nullptr && user->HelperData.ResetTime.Ticks() != 0) {
      // The stay is in seconds and is converted to ticks: a value of 60 ends the visit one minute
      // after ResetTime.
      EndTime = engine::DateTime(user->HelperData.ResetTime.Ticks() +
                                 stay * engine::DateTime::kTicksPerSecond);
    }
  }
}

void IStaff::CalculateSpeed() {
  const StaffData* staff = FloorData::StaffOf(StaffType);
  const float base = staff == nullptr ? crew_default_speed : staff->SpeedProperty.Value();
  float bonus = FloorModifiers::StaffMoveSpeedBonus(StaffType, bSelf, isHelperStaff, isEventStaff);
  if (!std::isfinite(bonus)) {
    bonus = 0.0f;
  }
  // The bonus is a share of the default speed, not of the cat's own: base 1.2, bonus 0.5 and
  // default 0.8 give 1.2 + 0.4 = 1.6.
  const float speed = base + bonus * crew_default_speed;
  // A cat that cannot move would hold its job for ever.
  Speed = std::isfinite(speed) && speed > 0.0f ? speed : crew_default_speed;
}

void IStaff::CalculateProductionBuffValue() {
  ProductionTimeBuffValue =
      SafeDivisor(FloorModifiers::StaffProductionFactor(StaffType, bSelf, isHelperStaff));
}

void IStaff::CalculateCriticalRatio() {
  CriticalFoodRatio = FloorModifiers::StaffCriticalRatio(bSelf, isHelperStaff);
}

void IStaff::CalculateDirectMakeRatio() {
  DirectMakeRatio = FloorModifiers::StaffDirectMakeRatio(bSelf, isHelperStaff);
}

void IStaff::UpdateBuff(BuffSystem::BuffType type) {
  using Type = BuffSystem::BuffType;
  // The MyStaff buffs concern only the player's own cats and helpers, so others skip the work. The
  // remaining types recalculate for whichever cat this is; the speed and production formulas
  // receive StaffType and can sort out the role themselves.
  const bool ownOrHelper = bSelf || isHelperStaff;
  switch (type) {
    case Type::MyStaffDirectProduct:
      if (ownOrHelper) {
        CalculateDirectMakeRatio();
      }
      break;
    case Type::MyStaffProductSpeed:
      if (ownOrHelper) {
        CalculateProductionBuffValue();
      }
      break;
    case Type::MyStaffMoveSpeed:
      if (ownOrHelper) {
        CalculateSpeed();
      }
      break;
    case Type::MyStaffCriticalRatio:
      if (ownOrHelper) {
        CalculateCriticalRatio();
      }
      break;
    case Type::AllStaffProductSpeed:
    case Type::CasierProductSpeed:
    case Type::ChefProductSpeed:
      CalculateProductionBuffValue();
      break;
    case Type::AllStaffMoveSpeed:
    case Type::CasierMoveSpeed:
    case Type::ChefMoveSpeed:
      CalculateSpeed();
      break;
    case Type::AllStaffCriticalRatio:
      CalculateCriticalRatio();
      break;
    default:
      break;
  }
}

void IStaff::ChangeState(State s) {
  // Asking for the current state changes nothing: the timers run on, and a second Move does not
  // plan a new route.
  if (s == state) {
    return;
  }
  waitTime = 0.0f;
  deltaTime = 0.0f;
  state = s;
  // The state is set before the walk starts because StartWalk may run the arrival at once when
  // there is no route. The cat can therefore already be in another state when this call returns.
  if (s == State::Move) {
    StartWalk();
  }
}

// Takes no delivery: both arguments are ignored and the answer is always false.
bool IStaff::GotoPassSection(InGameRestaurantPassSection& section, int foodSlotIdx) {
  static_cast<void>(section);
  static_cast<void>(foodSlotIdx);
  return false;
}

// Returns null for a missing stage, no path or an empty path, so a caller that gets a route can
// rely on at least one node. The warning appears once per run of failures; a route found in
// between arms it again.
const InGameAstar::Route* IStaff::RouteTo(engine::Vec2 target) {
  InGameAstar* astar = IngameStage == nullptr ? nullptr : &IngameStage->Astar;
  const InGameAstar::Route* route =
      astar == nullptr ? nullptr
                       : astar->FindPath(position, engine::Vec3(target.x, target.y, 0.0f));
  if (route != nullptr && !route->empty()) {
    routeMissingLogged_ = false;
    return route;
  }
  if (!routeMissingLogged_) {
    routeMissingLogged_ = true;
    engine::Log().warn("{}: no route from ({}, {}) to ({}, {}); it stays where it is", name,
                       position.x, position.y, target.x, target.y);
  }
  return nullptr;
}

void IStaff::StartWalk() {
  moveNodes_.clear();
  nextNode_ = 0;
  const InGameAstar::Route* route = RouteTo(TargetPosition);
  if (route == nullptr) {
    // No way there: the cat does the job where it stands rather than hold it for ever.
    const Arrival action = NextAction;
    // Cleared before the arrival runs, since the arrival calls the dispatcher. Clearing afterwards
    // would wipe out a NextAction set during that call.
    NextAction = Arrival::None;
    RunArrival(action);
    return;
  }
  // The first node is the cell the cat stands on.
  const std::size_t first = route->size() >= 2 ? 1 : 0;
  // A route of four nodes gives three to walk, while a route of one node keeps that node. The list
  // is thus never empty here, which front() below depends on.
  for (std::size_t i = first; i < route->size(); ++i) {
    moveNodes_.push_back((*route)[i]->WorldPos);
  }
  dir = GetDir(position.XY(), moveNodes_.front().XY());
}

void IStaff::StepWalk(float frameDeltaTime) {
  // With the nodes used up there is nothing to do, so the arrival cannot run a second time for the
  // same walk.
  if (nextNode_ >= moveNodes_.size()) {
    return;
  }
  const engine::Vec3 target = moveNodes_[nextNode_];
  const engine::Vec3 toTarget = target - position;
  const float distance = toTarget.Length();
  const float step = frameDeltaTime * Speed;
  position = distance <= step ? target : position + toTarget * (step / distance);
  if (engine::Vec3::Distance(position, target) >= kArrivedDistance) {
    return;
  }
  ++nextNode_;
  if (nextNode_ < moveNodes_.size()) {
    return;
  }
  const Arrival action = NextAction;
  NextAction = Arrival::None;
  // This stays the last step: the arrival may start another walk, which refills moveNodes_ and
  // resets nextNode_.
  RunArrival(action);
}

void IStaff::StepWait(float frameDeltaTime) {
  waitTime += frameDeltaTime;
}

// Treats every arrival alike, whatever the action: the cat waits and the dispatcher looks again.
void IStaff::RunArrival(Arrival action) {
  static_cast<void>(action);
  ChangeState(State::Wait);
  RunDispatcher();
}

// Target and NextAction must be in place before the change to Move, because StartWalk reads them
// inside that call. CurPos takes the new spot at once, before the cat gets there.
void IStaff::MoveEmptyPos(engine::Vec2 target) {
  CurPos = engine::Vec3(target);
  TargetPosition = target;
  NextAction = Arrival::Wait;
  ChangeState(State::Move);
}

void IStaff::OnClick() {
  if (IsOfferCat()) {
    if (IngameStage != nullptr) {
      IngameStage->OnClickEventStaff();
    }
    return;
  }
  // Only a boxed cat reacts. One that is Closed because its time is up has Boxed false and ignores
  // the tap.
  if (state != State::Closed || !Boxed) {
    return;
  }
  Boxed = false;
  state = State::Idle;
  if (IngameStage != nullptr) {
    IngameStage->Events().Raise(BoxOpened{nullptr, nullptr, this, position});
  }
  RunDispatcher();
}

// Turns the offer cat into a working part-timer where it stands. Leaving Closed comes before the
// dispatcher call, and an endTime of zero ticks means it stays for good.
void IStaff::StartPartTime(int eventstaffIdx, engine::DateTime endTime) {
  EventStaffIdx = eventstaffIdx;
  EndTime = endTime;
  Visible = true;
  ChangeState(State::Wait);
  RunDispatcher();
}

// Sideways wins over up and down: from (0, 0) to (1, 5) is Right. Only with equal x does y decide,
// and two equal points give Front.
IStaff::Direction IStaff::GetDir(engine::Vec2 from, engine::Vec2 to) {
  if (to.x > from.x) {
    return Direction::Right;
  }
  if (to.x < from.x) {
    return Direction::Left;
  }
  return to.y > from.y ? Direction::Back : Direction::Front;
}

// Every call rolls anew, so one dish needs one call whose result is kept, as FinishDish does.
bool IStaff::isCritical() const {
  return engine::GameRandom().Chance(CriticalFoodRatio);
}

void IStaff::PlayDirectMakeEffect() {
  if (IngameStage != nullptr) {
    IngameStage->Events().Raise(DishMadeAtOnce{this, position});
  }
}

bool IStaff::isDirectMake() const {
  return engine::GameRandom().Chance(DirectMakeRatio);
}

void IStaff::EndJob() {
  // The time is checked only here, between jobs, so a cat may work past its end. At exactly
  // EndTime it leaves.
  const bool stays = EndTime.Ticks() == 0 || TimeSystem::GetCurTime().Ticks() < EndTime.Ticks();
  if (stays) {
    ChangeState(State::Wait);
    RunDispatcher();
    return;
  }
  // Every job ends with the dish delivered or handed back, so the cat leaves with empty paws.
  ChangeState(State::Closed);
  RunDispatcher();
  const bool partTimer = EventStaffIdx >= 0;
  if (partTimer) {
    if (UserDataSystem* user = FloorData::User()) {
      auto& records = user->userEventData.EventStaffs;
      const int idx = EventStaffIdx;
      const auto gone = std::find_if(records.begin(), records.end(),
                                     [idx](const EventStaffData& r) { return r.Idx == idx; });
      if (gone != records.end()) {
        // The record goes before UpdateEventStaff is called below, so the search for room no
        // longer meets the part-timer that left.
        records.erase(gone);
      }
      user->Save(false);
    }
  }
  if (isEventStaff && IngameStage != nullptr) {
    IngameStage->Events().Raise(PartTimerLeaving{this});
    IngameStage->Events().Raise(PlayerMessage{kLeaveToastKey});
  }
  // The stage is copied to a local, like partTimer above, so that nothing after RemoveStaff reads
  // a member of this cat.
  InGameRestaurantStage* stage = IngameStage;
  if (stage != nullptr && stage->Restaurant() != nullptr) {
    stage->Restaurant()->RemoveStaff(*this);
  }
  if (partTimer && stage != nullptr) {
    stage->UpdateEventStaff();
  }
}

// Prices the dish from the machine's value and rolls the critical chance once, so the price, the
// event and the returned portion agree.
Config::FoodInfo IStaff::FinishDish(const InGameRestaurantSlot& slot) {
  const bool critical = isCritical();
  engine::BigInteger value = FloorModifiers::DishValue(slot.ObjectValue, critical,
                                                       static_cast<int>(costume_ability403_value));
  if (IngameStage != nullptr) {
    IngameStage->Events().Raise(DishFinished{this, position, critical});
  }
  return Config::FoodInfo{slot.SlotGroupIdx(), std::move(value), critical};
}

void IStaff::RunDispatcher() {
  if (IngameStage != nullptr) {
    IngameStage->RunDispatcher();
  }
}

void IStaff::Tick(float frameDeltaTime) {
  switch (state) {
    case State::Move:
      StepWalk(frameDeltaTime);
      break;
    case State::Wait:
      StepWait(frameDeltaTime);
      break;
    case State::Process:
      deltaTime += frameDeltaTime;
      if (deltaTime >= process_time) {
        // Reset before FinishJob, which may change the state. Time beyond process_time is dropped:
        // at 2.05 of 2.0 the next count still starts from zero.
        deltaTime = 0.0f;
        FinishJob();
      }
      break;
    case State::Closed:
    case State::Idle:
    case State::Get:
      break;
  }
}
