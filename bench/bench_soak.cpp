// A long headless session: the scripted player on every main stage and then every event stage,
// eight game hours in all, each stage from a fresh record. It reports the peak memory once the
// first stage has run and at the end (a leak shows as growth between the two), the save file's
// size at the end, and the log lines above info (listed on stderr); an error line fails the
// program.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <spdlog/sinks/base_sink.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "masterdata/event_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/game_type.h"
#include "playerdata/user_data_system.h"
#include "restaurant/flow/headless_floor.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/flow/scripted_player.h"
#include "scratch_folder.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(WHISKER_SOURCE_DIR) / "assets";
constexpr int kGameHours = 8;

// Lines above info, counted by their text for the report; errors kept apart.
class LoudLines : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::map<std::string, int> warnings;
  std::vector<std::string> errors;
  int count = 0;

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    if (message.level <= spdlog::level::info) {
      return;
    }
    ++count;
    std::string text(message.payload.begin(), message.payload.end());
    if (message.level >= spdlog::level::err) {
      errors.push_back(std::move(text));
    } else {
      ++warnings[std::move(text)];
    }
  }
  void flush_() override {}
};

// The process's peak resident memory so far (VmHWM), in MB; 0 when it cannot be read.
double PeakMemoryMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0.0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(256, '\n');
  }
  return 0.0;
}

void BM_SoakEveryStage(benchmark::State& state) {
  auto loud = std::make_shared<LoudLines>();
  engine::SetLogLevel(spdlog::level::info);
  // The console stays quiet; only the counting sink hears the session.
  auto& sinks = engine::Log().sinks();
  const std::vector<spdlog::sink_ptr> console = sinks;
  sinks.clear();
  sinks.push_back(loud);

  double afterFirst = 0.0;
  double peak = 0.0;
  double saveKb = 0.0;
  double real = 0.0;
  int stagesPlayed = 0;
  int cleared = 0;
  for (auto _ : state) {
    ScratchFolder scratch;
    HeadlessFloor session(kAssets, scratch.Path(), 1);
    if (!session.Boot()) {
      state.SkipWithError("the game did not boot");
      break;
    }
    const auto& tables = *Varnholt::Tables::Instance();
    const auto* themes = tables.GetTable<Varnholt::EventMap>();
    std::vector<int> mainStages;
    std::vector<int> eventStages;
    for (const auto& row : tables.GetTable<Varnholt::StageSet>()->DataList()) {
      const bool event = themes != nullptr && themes->GetData(row.region()) != nullptr;
      (event ? eventStages : mainStages).push_back(row.stage());
    }
    const int stages = static_cast<int>(mainStages.size() + eventStages.size());
    const int secondsEach = kGameHours * 3600 / stages;
    const auto start = std::chrono::steady_clock::now();
    const auto play = [&](int stage) {
      if (!session.StartStage(stage)) {
        engine::Log().error("soak: stage {} did not load", stage);
        return;
      }
      ScriptedPlayer player;
      for (int s = 0; s < secondsEach; ++s) {
        session.PlaySeconds(1, player);
        if (session.Restaurant() != nullptr &&
            ScriptedPlayer::StageComplete(*session.Restaurant())) {
          ++cleared;
          // The rest of its share is played on at the top, as an idle player leaves it running.
          session.PlaySeconds(secondsEach - s - 1, player);
          break;
        }
      }
      ++stagesPlayed;
      if (stagesPlayed == 1) {
        afterFirst = PeakMemoryMb();
      }
    };
    for (int stage : mainStages) {
      play(stage);
    }
    GameRoot* root = GameRoot::Instance();
    root->InGameSystem().ChangeInGameMode(GameType::Event, false, {});
    for (int frame = 0; frame < 10; ++frame) {
      session.Frame();
    }
    if (root->CurGameType != GameType::Event || !session.WaitForFloor()) {
      engine::Log().error("soak: event play did not start");
    } else {
      for (int stage : eventStages) {
        play(stage);
      }
    }
    real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    root->UserData().Save(true);
    for (int frame = 0; frame < 10; ++frame) {
      session.Frame();
    }
    peak = PeakMemoryMb();
    std::error_code error;
    const auto bytes = std::filesystem::file_size(scratch.Path() / "Master.dat", error);
    saveKb = error ? -1.0 : static_cast<double>(bytes) / 1024.0;
  }

  sinks.clear();
  for (const auto& sink : console) {
    sinks.push_back(sink);
  }
  engine::SetLogLevel(spdlog::level::err);
  state.counters["stages"] = stagesPlayed;
  state.counters["cleared"] = cleared;
  state.counters["peak_mb_after_first_stage"] = afterFirst;
  state.counters["peak_mb_at_end"] = peak;
  state.counters["save_kb"] = saveKb;
  state.counters["x_real_time"] = real > 0.0 ? kGameHours * 3600.0 / real : 0.0;
  state.counters["log_lines_above_info"] = loud->count;
  for (const auto& [text, times] : loud->warnings) {
    fmt::print(stderr, "warning x{}: {}\n", times, text);
  }
  for (const std::string& text : loud->errors) {
    fmt::print(stderr, "error: {}\n", text);
  }
  if (!loud->errors.empty()) {
    state.SkipWithError(("an error line: " + loud->errors.front()).c_str());
  }
}
BENCHMARK(BM_SoakEveryStage)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
