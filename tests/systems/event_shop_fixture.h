#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/time/time_system.h"
#include "engine/device/data_folder.h"
#include "engine/log/log.h"
#include "engine/time/date_time.h"
#include "masterdata/event_tables.h"
#include "playerdata/user_data_system.h"
#include "services/services.h"
#include "services/settings.h"
#include "services/store/local_store.h"
#include "systems/event_system.h"
#include "systems/shop_system.h"

namespace event_shop_testing {

// "M/d/yyyy HH:mm:ss", as the calendar rows write their dates.
inline std::string UsDateText(engine::DateTime time) {
  const engine::CivilDateTime c = time.ToCivil();
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d/%d %02d:%02d:%02d", c.month, c.day, c.year, c.hour,
                c.minute, c.second);
  return text;
}

inline Varnholt::EventInfoData EventRow(int idx, std::string start, std::string end, int type = 1) {
  Varnholt::EventInfoData row;
  row.idx(idx);
  row.start_date(std::move(start));
  row.end_date(std::move(end));
  row.type(type);
  return row;
}

// The files of a data folder, as a crash would leave them.
using FolderFiles = std::map<std::string, std::string>;

inline FolderFiles ReadFolder(const std::filesystem::path& folder) {
  FolderFiles files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return files;
}

// The shipped game booted on the fixed clock (2 March 2026, inside the calendar's third event),
// optionally from the files an earlier run left behind.
class BootedGame {
 public:
  explicit BootedGame(const FolderFiles* previousRun = nullptr) {
    engine::SetLogLevel(spdlog::level::off);
    if (previousRun != nullptr) {
      for (const auto& [name, bytes] : *previousRun) {
        std::ofstream(boot.data.Path() / name, std::ios::binary) << bytes;
      }
      // The store reads its ledger when it is made, so the services are made again over it.
      services::ServicesOptions options;
      options.manualAds = true;
      options.recordUrlsOnly = true;
      services::Settings settings;
      settings.Set(services::setting::kDeviceLanguage, "en");
      boot.bundle = services::Services::Create(
          std::move(settings), engine::DataFolder(boot.data.Path()),
          [this](services::Task task) { boot.runtime.Post(std::move(task)); }, boot.clock, options);
      GameRoot::SetEnvironment({boot.bundle.get(), boot.data.Path(), "1.0.0", 4096});
    }
    booted = boot.Boot();
    Frames(10);
  }
  ~BootedGame() { engine::SetLogLevel(spdlog::level::info); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      boot.Frame();
    }
  }

  GameRoot& Root() { return boot.Root(); }
  UserDataSystem& User() { return Root().UserData(); }
  Varnholt::EventSystem& Events() { return Root().EventSystem(); }
  ShopSystem& Shop() { return Root().ShopSystem(); }
  services::LocalStore& Store() { return static_cast<services::LocalStore&>(boot.bundle->Store()); }
  engine::DateTime Now() const { return TimeSystem::GetCurTime(); }

  game_root_testing::RootBoot boot;
  bool booted = false;
};

}  // namespace event_shop_testing
