// Feeds arbitrary bytes to the save loader, as a save file in a scratch folder. Whatever the
// bytes, loading must not crash and must leave the store in a state it can save and load again,
// and a buffer the reader accepts must survive being written and read unchanged.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/user_data_system.h"

namespace {

// The stages of the seed corpus (1 and 4, the event stage 1001) with machines and stage rows,
// enough for the slot repair, the staff repair, the stage check and the key back-fill.
std::unique_ptr<Varnholt::Tables> MakeTables() {
  auto tables = std::make_unique<Varnholt::Tables>();
  auto machines = std::make_unique<Varnholt::StageMachine>();
  std::vector<Varnholt::StageMachineData> rows;
  std::vector<std::string> first, second;
  for (const auto& [stage, machine] :
       {std::pair{1, 1}, std::pair{1, 2}, std::pair{4, 1}, std::pair{4, 2}, std::pair{1001, 1}}) {
    Varnholt::StageMachineData row;
    row._stage = stage;
    row._machine_num = machine;
    rows.push_back(row);
    first.push_back(std::to_string(stage));
    second.push_back(std::to_string(machine));
  }
  machines->DataList(std::move(rows));
  machines->FirstKey(first);
  machines->SecondKey(second);
  tables->AddTable(typeid(Varnholt::StageMachine), std::move(machines));
  auto stages = std::make_unique<Varnholt::StageSet>();
  std::vector<Varnholt::StageSetData> stageRows;
  first.clear();
  for (const int stage : {1, 2, 3, 4, 1001}) {
    Varnholt::StageSetData row;
    row._stage = stage;
    row._type = stage == 1 ? 1 : 2;  // a diner, then restaurants with chefs
    row._clear_reward_suitcasekey_idx = 1;
    row._clear_reward_suitcasekey_count = 1;
    stageRows.push_back(row);
    first.push_back(std::to_string(stage));
  }
  stages->DataList(std::move(stageRows));
  stages->FirstKey(first);
  tables->AddTable(typeid(Varnholt::StageSet), std::move(stages));
  tables->BuildLookups();
  return tables;
}

struct Harness {
  std::filesystem::path folder;
  std::unique_ptr<Varnholt::Tables> tables = MakeTables();

  Harness() {
    engine::SetLogLevel(spdlog::level::off);
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "whisker-fuzz-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }

  std::unique_ptr<UserDataSystem> Store() const {
    auto store = std::make_unique<UserDataSystem>();
    store->SetTables(tables.get());
    store->SetDataFolder(folder);
    store->SetClock([] { return engine::DateTime(639'000'000'000'000'000); });
    return store;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness harness;
  const auto decoded = save_codec::Decode(std::span<const std::uint8_t>(data, size));
  if (!decoded || !save_codec::CheckAgainstTables(*decoded.state, *harness.tables).empty()) {
    // A refused buffer is only moved aside, which the unit tests cover; the store's own work is
    // driven with the buffers the reader accepts.
    return 0;
  }

  // What the reader accepted is written and read again unchanged (less the two fields the
  // writer never stores).
  SaveState written = *decoded.state;
  written.gamenotifications.clear();
  if (written.eventdata) {
    written.eventdata->rapidstaffhidetime = 0;
  }
  const auto bytes = save_codec::Encode(written);
  const auto reread = save_codec::Decode(bytes);
  if (!reread || save_codec::Encode(*reread.state) != bytes) {
    std::abort();
  }

  // Through the store: the load ends with a mode in use and a state that saves. The first reload
  // may still repair (closed slots for the stage's machines, missing staff, the keys granted
  // once); from then on a load followed by a save gives the same file again.
  std::filesystem::remove_all(harness.folder);
  std::filesystem::create_directories(harness.folder);
  {
    std::ofstream out(harness.folder / "Master.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto store = harness.Store();
  store->Load();
  if (store->CurMode == nullptr || !store->SaveFile()) {
    std::abort();
  }
  std::vector<std::uint8_t> previous;
  for (int round = 0; round < 2; ++round) {
    auto again = harness.Store();
    again->Load();
    if (!again->SaveFile() || (round == 1 && again->flatBufferBytes() != previous)) {
      std::abort();
    }
    previous = again->flatBufferBytes();
  }
  return 0;
}
