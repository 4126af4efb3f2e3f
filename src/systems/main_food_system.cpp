/*
 * Runs the featured dish through a cycle of choice, active period and cooldown, using two values
 * in the current mode's record: SelectFood and ResetTime. A negative SelectFood with a set
 * ResetTime is a cooldown, a negative one with an unset ResetTime is ready for a choice, and
 * otherwise the dish is active. UpdateOneSeconds moves the cycle on while the game runs, and
 * CalculateOfflineTime catches up an active dish at start. The feature stays closed until its
 * stage upgrade is added, which a subscription on the mode's upgrade list watches for.
 */
#include "systems/main_food_system.h"

#include <algorithm>
#include <cstdint>

#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/log/log.h"
#include "masterdata/define.h"
#include "masterdata/general_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/main_food_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_system.h"
#include "systems/timer_math.h"

namespace {

// SelectFood values that are states, not machine numbers.
constexpr int kEnded = -1;
// The checks here look only at the sign of SelectFood, so this value alone does not mean ready:
// ResetMainFood also sets it while another cooldown starts.
constexpr int kReset = -2;
constexpr int kHitMenuRow = static_cast<int>(Config::ContentsOpenType::hitmenu);

IUserDataMode* CurMode() {
  GameRoot* root = GameRoot::Instance();
  return root ? root->UserData().CurMode : nullptr;
}

}  // namespace

// The pointer leads into the mode that is current now, so it is fetched anew in each method rather
// than kept across a mode change.
MainFoodData* MainFoodSystem::Food() const {
  IUserDataMode* mode = CurMode();
  return mode ? &mode->GetMainFoodData() : nullptr;
}

bool MainFoodSystem::AnySlotOpen() const {
  IUserDataMode* mode = CurMode();
  if (mode == nullptr) {
    return false;
  }
  // An entry may be null, and one with a count of 0 is not open yet.
  for (const auto& [number, slot] : mode->GetStageData().SlotState) {
    if (slot && slot->SlotCountProperty.Value() > 0) {
      return true;
    }
  }
  return false;
}

// Keeps the stored number and its observable copy equal. Callers write ResetTime first, so
// subscribers and the requested save meet a matching pair.
void MainFoodSystem::SetSelectFood(MainFoodData& food, int value) {
  food.SelectFood = value;
  food.SelectFoodProperty.Set(value);
  UserDataSystem::RequestSave();
}

// Dropping the old subscription first keeps a repeated evaluation from leaving two watches, or one
// on a mode that is no longer played. Only a closed feature needs a new watch.
void MainFoodSystem::EvaluateOpen() {
  contentsopenDisposables.Clear();
  evaluatedMode_ = CurMode();
  isOpend = ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::hitmenu);
  if (!isOpend) {
    CheckContentsOpen();
  }
}

void MainFoodSystem::EvaluatedForCurrentMode() {
  if (CurMode() != evaluatedMode_) {
    EvaluateOpen();
  }
}

bool MainFoodSystem::IsOpened() {
  EvaluatedForCurrentMode();
  return isOpend;
}

void MainFoodSystem::Init() {
  // A missing Define row keeps the value already held, here and for the two settings below.
  hit_menu_activetime_ =
      Varnholt::DefineValue("hit_menu_activetime").value_or(hit_menu_activetime_);
  hit_menu_cooltime_ = Varnholt::DefineValue("hit_menu_cooltime").value_or(hit_menu_cooltime_);
  hit_menu_rate_ = Varnholt::DefineValue("hit_menu_rate").value_or(hit_menu_rate_);
  EvaluateOpen();
  MainFoodData* food = Food();
  // Only an active dish needs catching up. A stored cooldown is counted from its own start by the
  // next UpdateOneSeconds.
  if (isOpend && food != nullptr && food->SelectFood > 0) {
    CalculateOfflineTime();
  }
}

void MainFoodSystem::CalculateOfflineTime() {
  MainFoodData* food = Food();
  if (food == nullptr || timer_math::IsUnset(food->ResetTime)) {
    return;
  }
  const engine::DateTime now = TimeSystem::GetCurTime();
  const engine::DateTime activeEnd = timer_math::Later(food->ResetTime, hit_menu_activetime_);
  const engine::DateTime cycleEnd = timer_math::Later(activeEnd, hit_menu_cooltime_);
  if (now >= cycleEnd) {
    ResetMainFood();
  } else if (now >= activeEnd) {
    // Dates the cooldown from the end of the active period, not from now. With 300 active and 600
    // cooldown seconds, a return after 400 seconds puts the start 100 seconds back and leaves 500;
    // after 900 the whole cycle is over.
    food->ResetTime = now.AddSeconds(-timer_math::SecondsBetween(activeEnd, now));
    SetSelectFood(*food, kEnded);
  }
}

void MainFoodSystem::UpdateOneSeconds() {
  EvaluatedForCurrentMode();
  MainFoodData* food = Food();
  if (!isOpend || food == nullptr || timer_math::IsUnset(food->ResetTime)) {
    return;
  }
  const engine::DateTime now = TimeSystem::GetCurTime();
  // ResetTime is the start of whichever period runs, so the sign of SelectFood decides which
  // length it is measured against.
  if (food->SelectFood < 0) {
    const std::int64_t left = timer_math::RemainOfPeriod(food->ResetTime, hit_menu_cooltime_, now);
    // Published before the reset, because once ResetTime is unset later ticks return early and
    // this last value stays on show.
    ResetTimeProperty.Set(timer_math::Saturate32(left));
    if (left <= 0) {
      ResetMainFood();
    }
    return;
  }
  const std::int64_t left = timer_math::RemainOfPeriod(food->ResetTime, hit_menu_activetime_, now);
  ResetTimeProperty.Set(timer_math::Saturate32(left));
  if (left <= 0) {
    EndMainFood();
  }
}

bool MainFoodSystem::EnableSelectMainFood() {
  EvaluatedForCurrentMode();
  const MainFoodData* food = Food();
  return food != nullptr && timer_math::IsUnset(food->ResetTime) && food->SelectFood < 0 && isOpend;
}

// Replaces whatever period is running without a check; whether a choice is due is what
// EnableSelectMainFood answers.
void MainFoodSystem::SelectMainFood(int slotIdx) {
  MainFoodData* food = Food();
  if (food == nullptr) {
    return;
  }
  food->ResetTime = TimeSystem::GetCurTime();
  SetSelectFood(*food, slotIdx);
}

void MainFoodSystem::EndMainFood() {
  MainFoodData* food = Food();
  if (food == nullptr) {
    return;
  }
  // The same field now marks the start of the cooldown.
  food->ResetTime = TimeSystem::GetCurTime();
  SetSelectFood(*food, kEnded);
}

void MainFoodSystem::ResetMainFood() {
  MainFoodData* food = Food();
  if (food == nullptr) {
    return;
  }
  // With no machine to feature yet, another cooldown runs before the next check.
  food->ResetTime = AnySlotOpen() ? engine::DateTime() : TimeSystem::GetCurTime();
  // When a cooldown was started just above, the negative value makes the next tick count it as
  // one.
  SetSelectFood(*food, kReset);
}

void MainFoodSystem::Create() {
  if (MainFoodData* food = Food()) {
    // Unlike ResetMainFood, this leaves the choice ready even when no machine is open.
    food->ResetTime = engine::DateTime();
    SetSelectFood(*food, kReset);
  }
  EvaluateOpen();
}

// Sets a watch only while the player is on the stage that holds the opening upgrade. Without a
// mode, a table row or that stage, nothing is watched until the next evaluation. The first
// matching upgrade ends the watch.
void MainFoodSystem::CheckContentsOpen() {
  IUserDataMode* mode = CurMode();
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* open = tables ? tables->GetTable<Varnholt::ContentsOpen>() : nullptr;
  const Varnholt::ContentsOpenData* row = open ? open->GetData(kHitMenuRow) : nullptr;
  if (mode == nullptr || row == nullptr || mode->GetStageData().StageIdx != row->open_stage()) {
    return;
  }
  const int order = row->open_upgrade_order();
  contentsopenDisposables.Add(
      mode->UpdatedData().ObserveAdd([this, order](const engine::ListAddEvent<int>& event) {
        if (event.value != order) {
          return;
        }
        contentsopenDisposables.Clear();
        isOpend = ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::hitmenu);
        MainFoodData* food = Food();
        if (food == nullptr) {
          return;
        }
        // Without an open machine a cooldown starts now; with one, ResetTime is left alone, so an
        // unset time makes the choice available at once.
        if (!AnySlotOpen()) {
          food->ResetTime = TimeSystem::GetCurTime();
        }
        SetSelectFood(*food, kEnded);
      }));
}
