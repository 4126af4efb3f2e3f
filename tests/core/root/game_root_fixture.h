#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/device/test_files.h"
#include "engine/input/input.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "masterdata/define.h"
#include "masterdata/tables.h"
#include "platform/varnholt_native.h"
#include "services/services.h"
#include "services/settings.h"

namespace game_root_testing {

inline std::filesystem::path ShippedAssets() {
  return std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";
}

// 2026-03-02 10:00:00 UTC, a fixed wall clock for every boot.
inline constexpr std::int64_t kStartUnixSeconds = 1'772'445'600;

// One process's boot of the root: a runtime, a fake clock, a temp data folder, the local
// services and the shipped assets (or another asset folder).
class RootBoot {
 public:
  struct Options {
    std::filesystem::path assetRoot = ShippedAssets();
    std::string appVersion = "1.0.0";
    int deviceMemoryMb = 4096;
    std::optional<std::string> locale;  // the device language code
    std::string remoteConfigJson;       // written to the data folder when not empty
    // Service settings, as settings.json would give them.
    std::vector<std::pair<std::string, std::string>> settings;
  };

  RootBoot() : RootBoot(Options{}) {}
  explicit RootBoot(const Options& options)
      : clock(engine::DateTime::FromUnixSeconds(kStartUnixSeconds).Ticks()) {
    TimeSystem::SetClock(&clock);
    TimeSystem::SetTimeServerUrl("");
    if (!options.remoteConfigJson.empty()) {
      std::ofstream(data.Path() / "remote_config.json") << options.remoteConfigJson;
    }
    services::ServicesOptions serviceOptions;
    serviceOptions.manualAds = true;
    serviceOptions.recordUrlsOnly = true;
    // The hub reads the device language from the settings when it is made.
    services::Settings settings;
    settings.Set(services::setting::kDeviceLanguage, options.locale.value_or("en"));
    for (const auto& [key, value] : options.settings) {
      EXPECT_TRUE(settings.Set(key, value)) << key;
    }
    bundle = services::Services::Create(
        std::move(settings), engine::DataFolder(data.Path()),
        [this](services::Task task) { runtime.Post(std::move(task)); }, clock, serviceOptions);
    runtime.GetAssets().SetAssetRoot(options.assetRoot);
    GameRoot::RegisterAssets(runtime.GetAssets());
    GameRoot::SetEnvironment(
        {bundle.get(), data.Path(), options.appVersion, options.deviceMemoryMb});
  }
  ~RootBoot() {
    GameRoot::Destroy();
    runtime.Tick(0.0f);
    GameRoot::SetEnvironment({});
    VarnholtNative::SetLocaleOverride(std::nullopt, std::nullopt);
    TimeSystem::SetClock(nullptr);
  }

  // One frame as the app runs it: input of the last frame forgotten, ad results taken.
  void Frame(float seconds = 1.0f / 60.0f) {
    engine::Input::BeginFrame();
    bundle->Pump();
    runtime.Tick(seconds);
  }
  // Frames in which the device clock moves on as well, so the services' timed events (an ad
  // loading, playing) come due.
  void Frames(float totalSeconds, float step = 0.25f) {
    for (float t = 0.0f; t < totalSeconds; t += step) {
      clock.AdvanceNanos(static_cast<std::int64_t>(static_cast<double>(step) * 1e9));
      Frame(step);
    }
  }

  // Frames until the data load has finished or stopped; false when it never finished.
  bool Boot(int maxFrames = 600) {
    GameRoot::Load();
    for (int frame = 0; frame < maxFrames; ++frame) {
      Frame();
      if (GameRoot::LoadComplete() || GameRoot::StartError()) {
        break;
      }
    }
    return GameRoot::LoadComplete();
  }

  GameRoot& Root() { return *GameRoot::Instance(); }

  // The usage analytics events written so far, in order.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    std::ifstream in(data.Path() / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      const auto json = nlohmann::json::parse(line, nullptr, false);
      if (json.is_object() && json.value("service", "") == "usage") {
        names.push_back(json.value("event", ""));
      }
    }
    return names;
  }

  engine::testing::TempFolder data;
  engine::FakeClock clock;
  engine::Runtime runtime;
  std::unique_ptr<services::Services> bundle;
};

}  // namespace game_root_testing
