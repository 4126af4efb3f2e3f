// Plays every main stage and then every event stage headless, each from a fresh stage record and
// no money, with the scripted player, and prints the game time it takes to clear it: every
// machine installed and at the stage's top level; then, for the main drive-through stages, what
// their cars did. The content README's played-economy tables are this output.

#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "engine/math/big_integer.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/game_type.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/headless_floor.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/flow/scripted_player.h"

namespace {

// A type outside 1 to 3 still gets a table cell, "?", so the row keeps its columns.
const char* KindOf(int type) {
  switch (type) {
    case 1:
      return "Diner";
    case 2:
      return "Restaurant";
    case 3:
      return "Drive-thru";
    default:
      return "?";
  }
}

// What the cars of a drive-through stage did while it was played to its clear.
struct DriveThroughRecord {
  int stage = 0;
  int cars = 0;
  int places = 0;
  int served = 0;
  int portions = 0;
};

// Adds one record, or none when the restaurant has no front, so the caller can pass every main
// stage without looking at its type. It reads the counters of the running floor and must be called
// before another stage is started.
void NoteDriveThrough(const InGameRestaurant& restaurant, std::vector<DriveThroughRecord>& out) {
  const InGameRestaurantStage* floor = restaurant.GetStage();
  const InGameRestaurantFront* front = floor == nullptr ? nullptr : floor->GetFront();
  const StageData* stage = FloorData::CurStage();
  if (front == nullptr || stage == nullptr) {
    return;
  }
  out.push_back({restaurant.StageIdx, stage->CarCount, front->CarPlaces(), front->servedCars,
                 front->shownCount});
}

// With no records the heading is left out as well, not just the rows.
void PrintDriveThroughs(const std::vector<DriveThroughRecord>& records) {
  if (records.empty()) {
    return;
  }
  fmt::print(
      "\n| drive-thru stage | cars at the clear | lane places | cars served | portions at "
      "the window |\n");
  fmt::print("|---|---|---|---|---|\n");
  for (const DriveThroughRecord& r : records) {
    fmt::print("| {} | {} | {} | {} | {} |\n", r.stage, r.cars, r.places, r.served, r.portions);
  }
}

// One stage played to its clear and its table row printed; false when it did not clear.
bool PlayStage(HeadlessFloor& floor, const Varnholt::StageSetData& row, int machineCount,
               int maxMinutes, std::vector<DriveThroughRecord>* driveThroughs) {
  // A stage that does not start still prints a row, with "-" for the purchases, so the table has a
  // line for each stage tried.
  if (!floor.StartStage(row.stage())) {
    fmt::print("| {} | {} | {} | {} | - | the floor did not load |\n", row.stage(),
               KindOf(row.type()), machineCount, row.machine_max_lv());
    return false;
  }
  ScriptedPlayer player;
  // The floor's clock is not reset by this function, so the stage's own time is the difference
  // from this start.
  const double start = floor.GameSeconds();
  bool cleared = false;
  // Completion is tested before each further second of play, so clear times are exact to about one
  // game second. With the default of 480 minutes the loop gives up after 28800 game seconds.
  while (floor.GameSeconds() - start < maxMinutes * 60.0) {
    // The restaurant is fetched again on each pass and may be null; that counts as not complete,
    // and play goes on.
    InGameRestaurant* restaurant = floor.Restaurant();
    if (restaurant != nullptr && ScriptedPlayer::StageComplete(*restaurant)) {
      cleared = true;
      // The cars are noted at the moment of the clear, while this stage's floor still stands.
      // Event stages pass null and leave no record.
      if (driveThroughs != nullptr) {
        NoteDriveThrough(*restaurant, *driveThroughs);
      }
      break;
    }
    floor.PlaySeconds(1, player);
  }
  const double minutes = (floor.GameSeconds() - start) / 60.0;
  if (cleared) {
    fmt::print("| {} | {} | {} | {} | {} | {:.1f} |\n", row.stage(), KindOf(row.type()),
               machineCount, row.machine_max_lv(), player.Purchases(), minutes);
  } else {
    fmt::print("| {} | {} | {} | {} | {} | not cleared in {} |\n", row.stage(), KindOf(row.type()),
               machineCount, row.machine_max_lv(), player.Purchases(), maxMinutes);
  }
  return cleared;
}

// ---------------------------------------------------------------- event stages
// The event stages are played in event play (its own money, rapid cats on offer), entered
// once: the calendar's event holds the session's clock for days.
int PlayEventStages(HeadlessFloor& floor, const std::vector<const Varnholt::StageSetData*>& rows,
                    const Varnholt::StageMachine& machines, int maxMinutes) {
  if (rows.empty()) {
    return 0;
  }
  GameRoot* root = GameRoot::Instance();
  // The switch to event play is not finished when this call returns, so a few frames are run
  // before the mode is tested. WaitForFloor is reached only if the mode did change.
  root->InGameSystem().ChangeInGameMode(GameType::Event, false, {});
  for (int frame = 0; frame < 10; ++frame) {
    floor.Frame();
  }
  if (root->CurGameType != GameType::Event || !floor.WaitForFloor()) {
    fmt::print("| event | - | - | - | - | event play did not start |\n");
    // None of the event stages was played, so each counts as a failure: with 5 rows the result is
    // 5, not 1.
    return static_cast<int>(rows.size());
  }
  int failures = 0;
  for (const Varnholt::StageSetData* row : rows) {
    int machineCount = 0;
    for (const auto& machine : machines.DataList()) {
      machineCount += machine.stage() == row->stage() ? 1 : 0;
    }
    failures += PlayStage(floor, *row, machineCount, maxMinutes, nullptr) ? 0 : 1;
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Play every main stage with the scripted player and time its clear"};
  std::string assets = "assets";
  int maxMinutes = 480;
  std::uint64_t seed = 1;
  app.add_option("assets", assets, "the content folder (tables and stages)")->capture_default_str();
  app.add_option("--max-minutes", maxMinutes, "game minutes before a stage counts as not cleared")
      ->capture_default_str();
  app.add_option("--seed", seed, "seed of the gameplay random stream")->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  // Errors still get through, while lower log levels are silenced so as not to break up the
  // printed tables.
  engine::SetLogLevel(spdlog::level::err);

  const auto loaded = Varnholt::Tables::LoadFromFolder(std::filesystem::path(assets) / "tables");
  if (!loaded) {
    fmt::print("{}/tables: the tables do not load; run check-tables\n", assets);
    return 1;
  }
  const auto* stages = loaded.tables->GetTable<Varnholt::StageSet>();
  const auto* themes = loaded.tables->GetTable<Varnholt::EventMap>();
  const auto* machines = loaded.tables->GetTable<Varnholt::StageMachine>();
  // Both lists point at rows inside the loaded tables, so those tables must stay alive until the
  // last stage has been played.
  std::vector<const Varnholt::StageSetData*> mainStages;
  std::vector<const Varnholt::StageSetData*> eventStages;
  for (const auto& row : stages->DataList()) {
    // A stage is an event stage when its region has a row in EventMap. Without that table all
    // stages count as main stages.
    if (themes == nullptr || themes->GetData(row.region()) == nullptr) {
      mainStages.push_back(&row);
    } else {
      eventStages.push_back(&row);
    }
  }

  // The process id keeps runs at the same time apart: process 4242 works in "economy-sim-4242".
  // The folder is removed before use because an earlier process with the same id may have left
  // player data there, and the run must start without any.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / fmt::format("economy-sim-{}", ::getpid());
  std::filesystem::remove_all(data);
  HeadlessFloor floor(std::filesystem::absolute(assets), data, seed);
  if (!floor.Boot()) {
    fmt::print("the game did not boot\n");
    std::filesystem::remove_all(data);
    return 1;
  }
  fmt::print("| stage | type | machines | top Lv | purchases | played clear time (min) |\n");
  fmt::print("|---|---|---|---|---|---|\n");
  int failures = 0;
  std::vector<DriveThroughRecord> driveThroughs;
  for (const Varnholt::StageSetData* row : mainStages) {
    int machineCount = 0;
    for (const auto& machine : machines->DataList()) {
      machineCount += machine.stage() == row->stage() ? 1 : 0;
    }
    failures += PlayStage(floor, *row, machineCount, maxMinutes, &driveThroughs) ? 0 : 1;
  }
  // The event stages come last because PlayEventStages leaves the game in event play and does not
  // switch back.
  failures += PlayEventStages(floor, eventStages, *machines, maxMinutes);
  // The car records are held back until here so that their table does not cut into the rows of the
  // main one.
  PrintDriveThroughs(driveThroughs);
  std::filesystem::remove_all(data);
  // One stage that did not start or clear is enough for exit code 1.
  return failures == 0 ? 0 : 1;
}
