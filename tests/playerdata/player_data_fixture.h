/*
 * Gives player-data tests one common setup: small master data, a clock that stands still and a
 * scratch folder for the save. MakeTables fills each table with rows and matching key lists and
 * builds the lookups at the end. The fixture keeps the tables and hands them, the folder and the
 * clock to each store it makes, so one store can read what another has written. The free functions
 * handle save files as raw bytes, without going through a store.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/log/log.h"
#include "engine/time/date_time.h"
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"

namespace player_data_test {

using Bytes = std::vector<std::uint8_t>;

// The result of FromCivil is dereferenced unchecked, so pass only dates and times that exist.
inline engine::DateTime At(int year, int month, int day, int hour = 0, int minute = 0,
                           int second = 0) {
  return *engine::DateTime::FromCivil({year, month, day, hour, minute, second});
}

// "Now" of every test: inside event 3's window (see the tables below).
inline const engine::DateTime kNow = At(2026, 3, 10, 12);

struct Machine {
  int stage;
  int machine_num;
  int manufacture_time;
};

// Small master data: stages 1 to 5 and the event stage 1001 with their machines, four costumes
// (two hair, one body, one hand), events 3 (open now) and 4 (over), and the piggy-bank steps.
inline std::unique_ptr<Varnholt::Tables> MakeTables() {
  auto tables = std::make_unique<Varnholt::Tables>();

  auto machines = std::make_unique<Varnholt::StageMachine>();
  std::vector<Varnholt::StageMachineData> machineRows;
  // Key lists run parallel to the rows: entry i belongs to row i, as text. Machine 2 of stage 4
  // gives "4" and "2"; the first key repeats within a stage, and the pair is unique. Stages 2 and
  // 3 have no machine rows.
  std::vector<std::string> first, second;
  for (const Machine m :
       {Machine{1, 1, 3}, Machine{1, 2, 5}, Machine{4, 1, 2}, Machine{4, 2, 4}, Machine{4, 3, 6},
        Machine{5, 1, 2}, Machine{1001, 1, 7}, Machine{1001, 2, 8}}) {
    Varnholt::StageMachineData row;
    row._stage = m.stage;
    row._machine_num = m.machine_num;
    row._manufacture_time = m.manufacture_time;
    machineRows.push_back(row);
    first.push_back(std::to_string(m.stage));
    second.push_back(std::to_string(m.machine_num));
  }
  machines->DataList(std::move(machineRows));
  machines->FirstKey(first);
  machines->SecondKey(second);
  // The type given here is what the table is filed under, so it must be the table's own class.
  tables->AddTable(typeid(Varnholt::StageMachine), std::move(machines));

  auto stages = std::make_unique<Varnholt::StageSet>();
  std::vector<Varnholt::StageSetData> stageRows;
  // The list is refilled for the next table, which is why it was passed on above without a move.
  first.clear();
  // Stage 1 and the event stage are diners (cashiers only), the others restaurants with chefs.
  for (int stage : {1, 2, 3, 4, 5, 1001}) {
    Varnholt::StageSetData row;
    row._stage = stage;
    row._type = stage == 1 || stage == 1001 ? 1 : 2;
    // Stage k clears with k silver keys, the last stage with gold keys.
    row._clear_reward_suitcasekey_idx = stage == 5 ? 2 : 1;
    // Stage 4 gives key 1 four times and stage 5 gives key 2 five times. The event stage still
    // names key 1, but with a count of 0.
    row._clear_reward_suitcasekey_count = stage == 1001 ? 0 : stage;
    // Three different values in falling order, {5, 4, 3} for stage 4, so a swapped position or a
    // wrong stage shows up.
    row._customers = {stage + 1, stage, stage - 1};
    stageRows.push_back(row);
    first.push_back(std::to_string(stage));
  }
  stages->DataList(std::move(stageRows));
  stages->FirstKey(first);
  tables->AddTable(typeid(Varnholt::StageSet), std::move(stages));

  auto costumes = std::make_unique<Varnholt::CostumeInfo>();
  std::vector<Varnholt::CostumeInfoData> costumeRows;
  first.clear();
  for (const auto& [idx, parts] :
       {std::pair{1001, 1}, std::pair{1002, 1}, std::pair{2001, 2}, std::pair{3001, 3}}) {
    Varnholt::CostumeInfoData row;
    row._idx = idx;
    row._parts = parts;
    costumeRows.push_back(row);
    first.push_back(std::to_string(idx));
  }
  costumes->DataList(std::move(costumeRows));
  costumes->FirstKey(first);
  tables->AddTable(typeid(Varnholt::CostumeInfo), std::move(costumes));

  auto events = std::make_unique<Varnholt::EventInfo>();
  // Dates are written month first, with and without a time of day. Noon on 10 March lies between 1
  // March and noon on 20 March, so event 3 is open, while event 4 ended on 1 February.
  std::vector<Varnholt::EventInfoData> eventRows(2);
  eventRows[0]._idx = 3;
  eventRows[0]._start_date = "3/1/2026";
  eventRows[0]._end_date = "3/20/2026 12:00:00";
  eventRows[1]._idx = 4;
  eventRows[1]._start_date = "1/1/2026";
  eventRows[1]._end_date = "2/1/2026";
  events->DataList(std::move(eventRows));
  events->FirstKey({"3", "4"});
  tables->AddTable(typeid(Varnholt::EventInfo), std::move(events));

  auto define = std::make_unique<Varnholt::Define>();
  std::vector<Varnholt::DefineData> defineRows(3);
  defineRows[0]._idx = "piggybank_get_count";
  defineRows[0]._value = 10;
  defineRows[1]._idx = "piggybank_full_count";
  defineRows[1]._value = 100;
  defineRows[2]._idx = "crew_move_speed";
  defineRows[2]._value = 150;
  define->DataList(std::move(defineRows));
  // Has to repeat the _idx texts above in row order.
  define->FirstKey({"piggybank_get_count", "piggybank_full_count", "crew_move_speed"});
  tables->AddTable(typeid(Varnholt::Define), std::move(define));

  // Comes after the last AddTable, so that every table is included. It is an EXPECT because an
  // ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(tables->BuildLookups().empty());
  return tables;
}

// A scratch data folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X characters in place and creates the folder, so it needs a
    // writable string and gives each object a folder of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "whisker-save-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do; the folder is then left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The items of an observable list, for matchers.
template <typename T>
std::vector<T> Items(const engine::ReactiveList<T>& list) {
  return {list.begin(), list.end()};
}

// A file that cannot be opened gives an empty result, the same as an empty file, so check for
// emptiness where the difference matters.
inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  // Truncating keeps the tail of a longer old file from surviving behind the new bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline Bytes GoldenBytes() {
  return ReadBytes(std::filesystem::path(WHISKER_TEST_DATA_DIR) / "save" / "golden.dat");
}

// Files in the folder whose names start with prefix.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& folder,
                                                            const std::string& prefix) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Matches at position 0 only. Subfolders are not searched, and the order of the results is
    // unspecified.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// A store on the small master data, a fixed clock and a scratch folder.
class PlayerDataTest : public ::testing::Test {
 protected:
  PlayerDataTest() : tables_(MakeTables()) { engine::SetLogLevel(spdlog::level::off); }
  ~PlayerDataTest() override { engine::SetLogLevel(spdlog::level::info); }

  // The store gets a raw pointer to the tables and a clock that reads this fixture, so it must not
  // outlive the test. Changing now_ moves the time for stores already made. Nothing is loaded yet,
  // which leaves room to prepare files or settings first.
  std::unique_ptr<UserDataSystem> NewStore() {
    auto store = std::make_unique<UserDataSystem>();
    store->SetTables(tables_.get());
    store->SetDataFolder(folder_.Path());
    store->SetClock([this] { return now_; });
    return store;
  }
  // A store that has loaded whatever the folder holds.
  std::unique_ptr<UserDataSystem> LoadedStore() {
    auto store = NewStore();
    store->Load();
    return store;
  }

  // The file names are spelled out here, not asked of the store, so they have to match what it
  // writes.
  std::filesystem::path SavePath() const { return folder_.Path() / "Master.dat"; }
  std::filesystem::path BackupPath() const { return folder_.Path() / "Master.dat.backup"; }

  // Frames of 1/16 s: exact in binary, so the debounce lands on a known frame.
  static constexpr float kFrame = 0.0625f;

  std::unique_ptr<Varnholt::Tables> tables_;
  TempFolder folder_;
  engine::DateTime now_ = kNow;
};

}  // namespace player_data_test
