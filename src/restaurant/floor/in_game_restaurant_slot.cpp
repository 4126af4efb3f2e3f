/*
 * Runs the state, timing and product value of a single machine copy. Init reads the work type and
 * follows the level and buff of the line's save record; either change recomputes ObjectValue. A
 * reserved copy goes to Process, and EndWork sends it to Idle or to Grow, where Tick counts the
 * cooling. Opening a box and finishing a cooling both run the dispatcher, since each frees a copy.
 */
#include "restaurant/floor/in_game_restaurant_slot.h"

#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"

namespace {

constexpr int kDefaultMachineWorkTime = 2;

}  // namespace

int InGameRestaurantSlot::SlotGroupIdx() const {
  return SlotGroup == nullptr ? 0 : SlotGroup->SlotGroupIdx;
}

void InGameRestaurantSlot::Init(InGameRestaurantSlotGroup& group, bool opend, engine::Vec3 position,
                                engine::Vec3 workSpot) {
  SlotGroup = &group;
  Position = position;
  Trans = workSpot;
  SetOpend(opend);
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  const StageData* stage = FloorData::CurStage();
  const auto* row = machines == nullptr || stage == nullptr
                        ? nullptr
                        : machines->GetData(group.Stage().StageIdx, group.SlotGroupIdx);
  machine_type = row == nullptr ? kWholeWork : row->work_type();
  machine_work_time = FloorData::DefineValue("machine_work_time", kDefaultMachineWorkTime);
  // Dropping the old subscriptions first keeps a repeated Init from handling each change twice.
  subscriptions_.Clear();
  if (SlotData* slot = FloorData::SlotOf(group.SlotGroupIdx)) {
    subscriptions_.Add(slot->LevelProperty.Subscribe([this](int level) { OnChangeLevel(level); }));
    // The new buff value is ignored here: OnChangeLevel reads it from the record again and needs
    // only the current level.
    subscriptions_.Add(slot->BuffProperty.Subscribe([this](int) {
      if (const SlotData* data = FloorData::SlotOf(SlotGroupIdx())) {
        OnChangeLevel(data->LevelProperty.Value());
      }
    }));
  }
  // SetOpend may already have computed the times above, but before the work type and work time
  // were read, so they are computed again.
  CalcProductionTime();
}

void InGameRestaurantSlot::SetOpend(bool value) {
  ChangeState(value ? State::Idle : State::Closed);
}

void InGameRestaurantSlot::SetWaitOpend() {
  ChangeState(State::WaitOpen);
}

void InGameRestaurantSlot::OpenBox() {
  SetOpend(true);
  if (SlotGroup != nullptr) {
    SlotGroup->Stage().RunDispatcher();
  }
}

void InGameRestaurantSlot::ChangeState(State s) {
  // Setting the present state again does nothing, so an idle copy does not recompute its times.
  if (s == state) {
    return;
  }
  if (s == State::Idle) {
    CalcProductionTime();
  }
  state = s;
}

void InGameRestaurantSlot::EndWork() {
  // Cooling counts up from zero, so the time of an earlier round must not carry over.
  deltaTime = 0.0f;
  ChangeState(machine_type == kWholeWork ? State::Idle : State::Grow);
}

void InGameRestaurantSlot::CalcProductionTime() {
  const SlotData* slot = FloorData::SlotOf(SlotGroupIdx());
  if (slot == nullptr) {
    return;
  }
  // With a record time of 10 s and a work time of 2 s, type 1 gives the cook 10 s of work; another
  // type gives 2 s of work and then 10 s of cooling.
  if (machine_type == kWholeWork) {
    ProductionTime = slot->ProductionTime;
  } else {
    ProductionTime = static_cast<float>(machine_work_time);
    GrowTime = slot->ProductionTime;
  }
}

void InGameRestaurantSlot::OnChangeLevel(int level) {
  const Varnholt::Tables* tables = FloorData::Tables();
  const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
  if (machines == nullptr) {
    return;
  }
  const auto* entry =
      Varnholt::StageMachineExtention::GetUpgradeData(*machines, SlotGroupIdx(), level);
  if (entry == nullptr) {
    return;
  }
  const SlotData* slot = FloorData::SlotOf(SlotGroupIdx());
  const int buff = slot == nullptr ? 1 : slot->BuffProperty.Value();
  // The buff is a plain factor: a table value of 50 with buff 2 gives 100. Without a record the
  // factor is 1.
  ObjectValue = entry->ObjectValue * engine::BigInteger(buff);
}

void InGameRestaurantSlot::Tick(float frameDeltaTime) {
  if (state != State::Grow) {
    return;
  }
  // The test comes before the increment: a cooling of 3 s at 1 s frames ends in the 4th frame.
  if (deltaTime >= GrowTime) {
    deltaTime = 0.0f;
    ChangeState(State::Idle);
    if (SlotGroup != nullptr) {
      // Runs after the change to Idle, so the dispatcher already finds this copy free.
      SlotGroup->Stage().RunDispatcher();
    }
    return;
  }
  deltaTime += frameDeltaTime;
}
