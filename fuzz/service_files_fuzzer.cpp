// Arbitrary bytes as one of the data folder's service files: the first byte picks the file
// (settings, remote configuration, notification schedule, store ledger, store prices, prefs),
// the rest is its content. Each reader must start (setting a bad file aside) without a crash.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "engine/device/prefs.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "services/notification_service.h"
#include "services/remote_config.h"
#include "services/settings.h"
#include "services/store/local_store.h"
#include "services/store/purchase_ledger.h"
#include "services/support/task_queue.h"

namespace {

std::filesystem::path Scratch() {
  const std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (base / "whisker-fuzz-services-XXXXXX").string();
  return ::mkdtemp(pattern.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    engine::SetLogLevel(spdlog::level::off);
    return Scratch();
  }();
  static engine::FakeClock clock(639'000'000'000'000'000);
  if (size == 0) {
    return 0;
  }
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto write = [&](std::string_view name) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    return folder / name;
  };
  const services::PostTask post = [](services::Task task) { task(); };
  switch (data[0] % 6) {
    case 0:
      write(services::Settings::kFileName);
      static_cast<void>(services::Settings::Load(
          folder, [](const std::string&) { return std::optional<std::string>(); }));
      break;
    case 1: {
      services::FileRemoteConfig config(write(services::FileRemoteConfig::kFileName), post, &clock);
      config.Fetch([](services::FetchStatus) {});
      config.Activate([](bool) {});
      break;
    }
    case 2: {
      services::FileNotificationService notifications(
          write(services::FileNotificationService::kFileName), clock);
      break;
    }
    case 3:
    case 4: {
      // The JSON ledger of earlier versions is read once, to move it into the SQLite ledger.
      services::PurchaseLedger ledger(folder / services::PurchaseLedger::kFileName, &clock);
      services::LocalStoreConfig config;
      config.ledger = &ledger;
      config.legacyLedgerFile = folder / services::LocalStore::kLegacyLedgerFileName;
      config.priceListFile = folder / services::LocalStore::kPriceListFileName;
      config.clock = &clock;
      write(data[0] % 6 == 3 ? services::LocalStore::kLegacyLedgerFileName
                             : services::LocalStore::kPriceListFileName);
      services::LocalStore store(config, post);
      break;
    }
    default: {
      const engine::Prefs prefs(write(engine::Prefs::kFileName));
      static_cast<void>(prefs.GetString("language"));
      break;
    }
  }
  return 0;
}
