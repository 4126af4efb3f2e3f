// The restaurant floor: one simulation step (1/60 s of game time) on the busiest walk-in
// stage at its largest crowd, with and without its customer groups driving, and on the busiest
// drive-through with every car (with and without tips), one dispatcher run, a route uncached
// and cached, one queue step of the cars, and game seconds per real second headless, on stage
// 1, the busiest stage (with and without its groups) and the busiest drive-through.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/staff_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/tip.h"
#include "restaurant/flow/headless_floor.h"
#include "restaurant/flow/scripted_player.h"
#include "scratch_folder.h"
#include "systems/ability_system.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";
// The walk-in stage with the most machines, guests and cats of the content.
constexpr int kBusiestStage = 21;
// The drive-through with the most machines, guests and cars, and what its upgrades bring.
constexpr int kBusiestDriveThru = 20;
constexpr int kDriveThruGuests = 11;
constexpr int kDriveThruCars = 5;
// A tip ratio ability high enough that most portions throw a tip.
constexpr int kTipRatioLevel = 20;

// A booted game on a stage, every machine installed with all its copies at a working level,
// the extra desks open, the guests given and every cat the stage's upgrades can hire.
class BusyFloor {
 public:
  BusyFloor(int stage, int guests, int cashiers, int chefs, int cars = 0, bool groups = false,
            bool tips = false)
      : session(kAssets, scratch.Path(), 1) {
    engine::SetLogLevel(spdlog::level::err);
    ok = session.Boot() && session.StartStage(stage);
    if (!ok) {
      return;
    }
    if (tips) {
      // Served guests and cars throw tips into the jars, with their sounds.
      auto tipRatio = std::make_shared<AbilityData>();
      tipRatio->Idx = static_cast<int>(AbilitySystem::AbilityType::TipRatio);
      tipRatio->Level = kTipRatioLevel;
      tipRatio->Create();
      GameRoot::Instance()->UserData().AbilityData.Add(tipRatio);
    }
    InGameRestaurant& restaurant = *session.Restaurant();
    InGameRestaurantStage& floor = *restaurant.GetStage();
    for (const auto& line : floor.SlotList) {
      line->Install();
      while (line->OpenSlotCount < line->MaxSlotCount()) {
        line->AddSlot();
      }
      line->OpenAllBox();
      FloorData::SlotOf(line->SlotGroupIdx)->IncreaseLevel(20);
    }
    for (const auto& desk : floor.SubDeskList) {
      desk->SetOpend(true);
    }
    const auto add = [&restaurant](Config::StaffType type, int have, int want) {
      for (int i = have; i < want; ++i) {
        restaurant.CreateStaff(type, i, -1, false, false, false, nullptr);
      }
    };
    add(Config::StaffType::Cashier, 1, cashiers);
    add(Config::StaffType::Chef, 1, chefs);
    if (groups) {
      // Every group desk open, its vehicle on its rounds.
      for (const auto& group : floor.CustomerGroupList) {
        floor.OpenGroup();
        group->Desk()->onClick();
      }
    }
    const int present = FloorData::CurStage()->GuestCount;
    for (int i = present; i < guests; ++i) {
      restaurant.CreateCustomer(0, -1, nullptr);
    }
    const int parked = FloorData::CurStage()->CarCount;
    const engine::Handle<InGameRestaurant> mode(&restaurant);
    for (int i = parked; i < cars; ++i) {
      restaurant.CreateCar(i - parked, [mode, last = cars - parked - 1](int car) {
        if (car == last && mode.Get() != nullptr) {
          mode.Get()->MoveCar();
        }
      });
    }
    // Let the floor fill and settle into its working rhythm.
    for (int frame = 0; frame < 60 * 60; ++frame) {
      session.Frame();
    }
  }

  ScratchFolder scratch;
  HeadlessFloor session;
  bool ok = false;
};

void BM_FloorStep(benchmark::State& state) {
  BusyFloor busy(kBusiestStage, static_cast<int>(state.range(0)), 3, 3);
  if (!busy.ok) {
    state.SkipWithError("the floor did not load");
    return;
  }
  for (auto _ : state) {
    busy.session.Frame();
  }
  state.counters["guests"] = static_cast<double>(busy.session.Restaurant()->activecustomer.size());
}
BENCHMARK(BM_FloorStep)->Arg(5)->Arg(10)->Arg(14)->Unit(benchmark::kMicrosecond);

// One step of the busiest drive-through: every car on its lanes, the walk-ins and the cats.
void BM_DriveThroughStep(benchmark::State& state) {
  BusyFloor busy(kBusiestDriveThru, kDriveThruGuests, 3, 3, kDriveThruCars);
  if (!busy.ok) {
    state.SkipWithError("the floor did not load");
    return;
  }
  for (auto _ : state) {
    busy.session.Frame();
  }
  state.counters["guests"] = static_cast<double>(busy.session.Restaurant()->activecustomer.size());
  state.counters["cars"] = static_cast<double>(busy.session.Restaurant()->CarsOnLanes());
}
BENCHMARK(BM_DriveThroughStep)->Unit(benchmark::kMicrosecond);

// The same with tips thrown at the window and the seats as portions are served.
void BM_DriveThroughStepWithTips(benchmark::State& state) {
  BusyFloor busy(kBusiestDriveThru, kDriveThruGuests, 3, 3, kDriveThruCars, false, true);
  if (!busy.ok) {
    state.SkipWithError("the floor did not load");
    return;
  }
  for (auto _ : state) {
    busy.session.Frame();
  }
  const InGameRestaurantFront* front = busy.session.Restaurant()->GetStage()->GetFront();
  state.counters["cars"] = static_cast<double>(busy.session.Restaurant()->CarsOnLanes());
  state.counters["window_jar_full"] = front != nullptr && front->Tip->IsActive() ? 1.0 : 0.0;
}
BENCHMARK(BM_DriveThroughStepWithTips)->Unit(benchmark::kMicrosecond);

// The cars' queue step, run whenever a car orders or leaves.
void BM_CarQueueStep(benchmark::State& state) {
  BusyFloor busy(kBusiestDriveThru, kDriveThruGuests, 3, 3, kDriveThruCars);
  if (!busy.ok) {
    state.SkipWithError("the floor did not load");
    return;
  }
  InGameRestaurant& restaurant = *busy.session.Restaurant();
  for (auto _ : state) {
    restaurant.MoveCar();
  }
}
BENCHMARK(BM_CarQueueStep)->Unit(benchmark::kNanosecond);

// The busiest walk-in floor at its largest crowd with both customer groups coming and going.
void BM_FloorStepWithGroups(benchmark::State& state) {
  BusyFloor busy(kBusiestStage, 14, 3, 3, 0, true);
  if (!busy.ok) {
    state.SkipWithError("the floor did not load");
    return;
  }
  for (auto _ : state) {
    busy.session.Frame();
  }
  const InGameRestaurantStage& floor = *busy.session.Restaurant()->GetStage();
  int trips = 0;
  for (const auto& group : floor.CustomerGroupList) {
    trips += group->Trips;
  }
  state.counters["guests"] = static_cast<double>(busy.session.Restaurant()->activecustomer.size());
  state.counters["groups"] = static_cast<double>(floor.CustomerGroupList.size());
  state.counters["trips"] = static_cast<double>(trips);
}
BENCHMARK(BM_FloorStepWithGroups)->Unit(benchmark::kMicrosecond);

void BM_DispatcherRun(benchmark::State& state) {
  BusyFloor busy(kBusiestStage, 14, 3, 3);
  if (!busy.ok) {
    state.SkipWithError("the floor did not load");
    return;
  }
  InGameRestaurant& restaurant = *busy.session.Restaurant();
  for (auto _ : state) {
    restaurant.ActionNextStaff();
  }
}
BENCHMARK(BM_DispatcherRun)->Unit(benchmark::kMicrosecond);

void BM_RouteAcrossTheFloor(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  BusyFloor busy(kBusiestStage, 14, 3, 3);
  if (!busy.ok) {
    state.SkipWithError("the floor did not load");
    return;
  }
  InGameRestaurantStage& floor = *busy.session.Restaurant()->GetStage();
  // From the entrance to the far corner of the kitchen.
  const engine::Vec3 from = floor.EnterTrans;
  const engine::Vec3 to = floor.Layout.WorldOf({floor.Layout.width - 1, floor.Layout.height - 1});
  for (auto _ : state) {
    if (!cached) {
      floor.Astar.ClearCache();
    }
    benchmark::DoNotOptimize(floor.Astar.FindPath(from, to));
  }
}
BENCHMARK(BM_RouteAcrossTheFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Game seconds per real second of a whole played game at the 1/60 s step.
void BM_HeadlessSpeed(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  const bool groups = state.range(1) != 0;
  const bool driveThru = stage == kBusiestDriveThru;
  BusyFloor busy(stage, stage == 1 ? 2 : (driveThru ? kDriveThruGuests : 14), stage == 1 ? 1 : 3,
                 stage == 1 ? 1 : 3, driveThru ? kDriveThruCars : 0, groups);
  if (!busy.ok) {
    state.SkipWithError("the floor did not load");
    return;
  }
  ScriptedPlayer player;
  constexpr int kSeconds = 60;
  double played = 0.0;
  double real = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    busy.session.PlaySeconds(kSeconds, player);
    real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    played += kSeconds;
  }
  state.counters["x_real_time"] = real > 0.0 ? played / real : 0.0;
}
BENCHMARK(BM_HeadlessSpeed)
    ->Args({1, 0})
    ->Args({kBusiestStage, 0})
    ->Args({kBusiestStage, 1})
    ->Args({kBusiestDriveThru, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
