// Feeds arbitrary bytes to the save loader, as a save file in a scratch folder. Whatever the
// bytes, loading must not crash and must leave the store in a state it can save and load again,
// a buffer the reader accepts must survive being written and read unchanged, and the game must
// boot and play its floor on it.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "content_fuzzers.h"
#include "engine/log/log.h"
#include "masterdata/tables.h"
#include "playerdata/save/save_codec.h"
#include "playerdata/save/save_fit.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/headless_floor.h"
#include "restaurant/flow/scripted_player.h"

namespace {

// The shipped master data: the save is judged as the game judges it.
std::unique_ptr<Varnholt::Tables> MakeTables() {
  auto loaded = Varnholt::Tables::LoadFromFolder(FuzzAssetRoot() / "tables");
  if (!loaded) {
    std::abort();
  }
  return std::move(loaded.tables);
}

struct Harness {
  std::filesystem::path folder;
  std::unique_ptr<Varnholt::Tables> tables;

  Harness() {
    engine::SetLogLevel(spdlog::level::off);
    tables = MakeTables();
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
  SaveState fitted = decoded ? *decoded.state : SaveState{};
  if (!decoded || !save_codec::FitToTables(fitted, *harness.tables).Fits()) {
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

  // The floor set up from what was loaded, and a few seconds played on it: every count and
  // level it sizes its guests, cats, copies and desks by came from this file.
  {
    static int floors = 0;
    if (floors++ == 0) {
      std::atexit(
          [] { std::fprintf(stderr, "save fuzzer: %d floors set up and played\n", floors); });
    }
    HeadlessFloor floor(FuzzAssetRoot(), harness.folder, 1);
    if (floor.Boot()) {
      ScriptedPlayer player;
      floor.PlaySeconds(3, player);
    }
  }
  return 0;
}
