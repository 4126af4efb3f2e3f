/*
 * Runs the root frame by frame with hand-picked frame lengths and checks what it does over time
 * and when the app is left or resumed. Ticks are counted through a log sink, and popups are caught
 * by replacing the root's screen openers with lambdas that record the call. The wall clock is a
 * fake one that moves only when told to, separate from the frame time, so absences and delays come
 * out as exact numbers. Each test boots its root before it uses the player data, except the one
 * that checks a boot stopped early.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/time/time_system.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "masterdata/tables.h"
#include "platform/varnholt_native.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "systems/ability_system.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_system.h"

namespace {

using game_root_testing::RootBoot;

// Counts the root's one-second ticks from its trace line.
class TickCounter : public spdlog::sinks::base_sink<std::mutex> {
 public:
  int ticks = 0;

 protected:
  // Compares the bare message text without the log pattern. The wording in the root is therefore
  // part of the contract: if it changes, the count stays at 0.
  void sink_it_(const spdlog::details::log_msg& message) override {
    if (std::string_view(message.payload.data(), message.payload.size()) == "one-second tick") {
      ++ticks;
    }
  }
  // The base sink declares this as pure virtual, and nothing is buffered here.
  void flush_() override {}
};

class GameRootFrame : public ::testing::Test {
 protected:
  // The message has to pass two filters, the sink's level and the logger's, so both are set to
  // trace.
  GameRootFrame() {
    counter = std::make_shared<TickCounter>();
    counter->set_level(spdlog::level::trace);
    engine::Log().sinks().push_back(counter);
    engine::SetLogLevel(spdlog::level::trace);
  }
  // The logger outlives the test, so the sink is taken out again and the level put back to info.
  // The exit request is process-wide as well and would leak into the next test.
  ~GameRootFrame() override {
    auto& sinks = engine::Log().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), counter), sinks.end());
    engine::SetLogLevel(spdlog::level::info);
    VarnholtNative::ClearExitRequest();
  }

  // Returns the ticks of this one frame, whatever was counted before, such as during the boot.
  int TicksIn(float frameSeconds) {
    const int before = counter->ticks;
    boot.Frame(frameSeconds);
    return counter->ticks - before;
  }

  std::shared_ptr<TickCounter> counter;
  RootBoot boot;
};

TEST_F(GameRootFrame, LongFrameCatchesUpOneTickPerFrame) {
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  root.deltaTime = 0.0f;
  // The tick test comes before the frame's own time is added.
  EXPECT_EQ(TicksIn(2.5f), 0);
  // The accumulator holds 2.5 here. This frame ticks and leaves 1.5 + 0.1 = 1.6, the next ticks
  // and leaves 0.7, and the third finds less than a second and ends at 0.8.
  EXPECT_EQ(TicksIn(0.1f), 1);
  EXPECT_EQ(TicksIn(0.1f), 1);
  EXPECT_EQ(TicksIn(0.1f), 0);
  EXPECT_NEAR(root.deltaTime, 0.8f, 1e-4f);
}

TEST_F(GameRootFrame, TicksFollowScaledTime) {
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  root.deltaTime = 0.0f;
  boot.runtime.SetTimeScale(2.0f);
  int ticks = 0;
  for (int frame = 0; frame < 30; ++frame) {
    ticks += TicksIn(0.1f);
  }
  // 30 frames of 0.2 s of game time: 6 s, the last one still in the accumulator.
  EXPECT_EQ(ticks, 5);
  // With time stopped, one frame uses up what is left over. After that the accumulator may still
  // lose a second to a tick but must not grow, hence the comparison with "less or equal".
  boot.runtime.SetTimeScale(0.0f);
  boot.Frame(0.1f);
  const float held = root.deltaTime;
  for (int frame = 0; frame < 10; ++frame) {
    boot.Frame(0.5f);
  }
  EXPECT_LE(root.deltaTime, held);
}

TEST_F(GameRootFrame, NothingTicksBeforeTheDataLoad) {
  RootBoot::Options options;
  options.appVersion = "2.3.10";
  options.remoteConfigJson = R"({"force_update_version": 11})";
  // The fixture's own boot stays unused; this one stops at the update gate.
  RootBoot gated(options);
  ASSERT_FALSE(gated.Boot());
  const int before = counter->ticks;
  // Each frame is longer than a second, so a running tick would show up at once.
  for (int frame = 0; frame < 5; ++frame) {
    gated.Frame(1.5f);
  }
  EXPECT_EQ(counter->ticks, before);
  // Leaving and resuming must also be harmless while no player data is loaded, and must not write
  // a save file.
  gated.Root().OnApplicationPause(true);
  gated.Root().OnApplicationPause(false);
  EXPECT_FALSE(std::filesystem::exists(gated.data.Path() / "Master.dat"));
}

TEST_F(GameRootFrame, BackKeyWithNoPopupAsksBeforeExiting) {
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  std::vector<GameRoot::MessageRequest> messages;
  root.screens.openMessage = [&messages](const GameRoot::MessageRequest& request) {
    messages.push_back(request);
  };
  // RootBoot::Frame would call BeginFrame itself and forget the key before the root sees it. The
  // key is therefore noted between BeginFrame and a direct tick.
  engine::Input::BeginFrame();
  engine::Input::NoteBackKeyReleased();
  boot.runtime.Tick(1.0f / 60.0f);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].titleKey, "str_popup_exit_title");
  EXPECT_EQ(messages[0].messageKey, "str_popup_exit_desc");
  EXPECT_EQ(messages[0].buttonKey, "str_confirm");
  EXPECT_TRUE(messages[0].clickHide);
  // No back key, no second message.
  engine::Input::BeginFrame();
  boot.runtime.Tick(1.0f / 60.0f);
  EXPECT_EQ(messages.size(), 1u);

  // Confirming stamps the absence start, writes the save and leaves a second later.
  boot.clock.AdvanceSeconds(5);
  // The clock has moved five seconds since the boot, so the stamp can be told from one made
  // earlier.
  messages[0].onYes();
  EXPECT_EQ(root.UserData().CurMode->LastLoginTime().Ticks(), TimeSystem::GetCurTime().Ticks());
  EXPECT_TRUE(std::filesystem::exists(boot.data.Path() / "Master.dat"));
  EXPECT_FALSE(VarnholtNative::IsExitRequested());
  // 30 frames are half a second, too early for the exit. The 40 after them bring the total to
  // about 1.17 s, past the one-second delay.
  for (int frame = 0; frame < 30; ++frame) {
    boot.Frame(1.0f / 60.0f);
  }
  EXPECT_FALSE(VarnholtNative::IsExitRequested());
  for (int frame = 0; frame < 40; ++frame) {
    boot.Frame(1.0f / 60.0f);
  }
  EXPECT_TRUE(VarnholtNative::IsExitRequested());
}

// One resume of the app: the player's state beforehand and the popups that must follow.
struct ResumeCase {
  const char* name;
  std::optional<std::int64_t> absentSeconds;  // none: the last login was never set
  bool machineOpen;
  int offlineTimeAbilityLevel;  // 0: not owned; level 5 gives 150 %
  bool helperOpen;
  std::optional<std::int64_t> helpedSecondsAfterMidnight;  // none: never helped
  // The popups in the order they open. An "offline" entry carries the seconds handed to it.
  std::vector<std::string> expected;
};

// The offline time is capped at 7200 s, so 36000 s away counts as 7200. With the ability at 150 %
// the cap is 10800. An absence of 1000 s is passed on as it is, and 30 s is too short for the
// offline popup but not for the helpers. The offsets of -60 and 60 put the last help at 23:59
// yesterday and 00:01 today, on either side of the midnight that allows it again.
const ResumeCase kResumeCases[] = {
    {"short_absence_no_offline_popup", 30, true, 0, true, std::nullopt, {"helped"}},
    {"long_absence_capped", 36000, true, 0, false, std::nullopt, {"offline 7200"}},
    {"long_absence_ability_raises_the_cap", 36000, true, 5, false, std::nullopt, {"offline 10800"}},
    {"absence_under_the_cap", 1000, true, 0, true, std::nullopt, {"offline 1000", "helped"}},
    {"no_machine_no_offline_popup", 36000, false, 0, false, std::nullopt, {}},
    {"never_paused_nothing_at_all", std::nullopt, true, 0, true, std::nullopt, {}},
    {"helped_yesterday_shows_again", 1000, true, 0, true, -60, {"offline 1000", "helped"}},
    {"helped_today_waits_for_midnight", 1000, true, 0, true, 60, {"offline 1000"}},
    {"helper_locked", 1000, true, 0, false, std::nullopt, {"offline 1000"}},
};

class GameRootResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(GameRootResume, QueuesThePopupsOneAfterAnother) {
  const ResumeCase& c = GetParam();
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  UserDataSystem& user = root.UserData();
  IUserDataMode& mode = *user.CurMode;

  if (c.machineOpen) {
    // The new player's first stage is built by the boot; one installed machine replaces it.
    mode.GetStageData().SlotState.Clear();
    mode.GetStageData().SlotState.Add(1, std::make_shared<SlotData>(1, 1, 1, 3.0f, 1));
  }
  if (c.offlineTimeAbilityLevel > 0) {
    auto ability = std::make_shared<AbilityData>();
    ability->Idx = static_cast<int>(AbilitySystem::AbilityType::OfflineTime);
    ability->Level = c.offlineTimeAbilityLevel;
    user.AbilityData.Add(ability);
    // The ability was added after the boot, so the system is initialised again to take it in.
    root.AbilitySystem().Init(user, *Varnholt::Tables::Instance());
  }
  const engine::DateTime now = TimeSystem::GetCurTime();
  if (c.absentSeconds) {
    mode.SetLastLoginTime(
        engine::DateTime(now.Ticks() - *c.absentSeconds * engine::DateTime::kTicksPerSecond));
  } else {
    // A default DateTime stands for a login time that was never set, and no popup may come of it.
    mode.SetLastLoginTime(engine::DateTime());
  }
  if (c.helpedSecondsAfterMidnight) {
    user.LastHelpedTime =
        engine::DateTime(now.StartOfDay().Ticks() +
                         *c.helpedSecondsAfterMidnight * engine::DateTime::kTicksPerSecond);
  }

  // Each popup holds its close action until the test closes it.
  std::vector<std::string> shown;
  std::function<void()> close;
  // The helpers open from stage 4 on.
  mode.GetStageData().StageIdx = c.helperOpen ? 4 : 1;
  // The openers only store the close action and do not run it, which lets the test see whether a
  // second popup opens too early.
  root.screens.openOfflineReward = [&](int seconds, std::function<void()> next) {
    shown.push_back("offline " + std::to_string(seconds));
    close = std::move(next);
  };
  root.screens.openHelpedOffline = [&](std::function<void()> next) {
    shown.push_back("helped");
    close = std::move(next);
  };

  root.OnApplicationPause(false);
  // The first popup opens inside the resume call itself, and each later one inside the close
  // action of the one before. No frames are needed in between.
  for (std::size_t opened = 1; opened <= c.expected.size(); ++opened) {
    ASSERT_EQ(shown.size(), opened) << "the next popup waits for the previous one";
    ASSERT_TRUE(close);
    // Closing can open the next popup, which stores its own action in `close`. The old one is
    // moved out and the variable emptied first, so a leftover action cannot pass for a new one.
    auto closing = std::move(close);
    close = nullptr;
    closing();
  }
  // Also catches a popup too many after the last close, and is the whole check for cases that
  // expect none, as the loop does not run for them.
  EXPECT_EQ(shown, c.expected);
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, GameRootResume, ::testing::ValuesIn(kResumeCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GameRootResumeQueue, ANewResumeDropsTheUnshownPopups) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  IUserDataMode& mode = *root.UserData().CurMode;
  mode.GetStageData().SlotState.Clear();
  mode.GetStageData().SlotState.Add(1, std::make_shared<SlotData>(1, 1, 1, 3.0f, 1));
  mode.GetStageData().StageIdx = 4;  // the helpers are open
  int helped = 0;
  // One close action for each resume, oldest first, so the test can run them out of order.
  std::vector<std::function<void()>> closes;
  root.screens.openOfflineReward = [&](int, std::function<void()> next) {
    closes.push_back(std::move(next));
  };
  root.screens.openHelpedOffline = [&](std::function<void()>) { ++helped; };

  const engine::DateTime now = TimeSystem::GetCurTime();
  mode.SetLastLoginTime(engine::DateTime(now.Ticks() - 3600 * engine::DateTime::kTicksPerSecond));
  root.OnApplicationPause(false);
  // Set again, so that the second resume sees the same hour of absence whatever the first did with
  // the stamp.
  mode.SetLastLoginTime(engine::DateTime(now.Ticks() - 3600 * engine::DateTime::kTicksPerSecond));
  root.OnApplicationPause(false);
  ASSERT_EQ(closes.size(), 2u);
  // Both resumes had a helper popup waiting behind the offline one. Closing the newer offline
  // popup shows a single helper popup.
  closes[1]();
  EXPECT_EQ(helped, 1);
  // The first resume's close action finds the queue already spent.
  closes[0]();
  EXPECT_EQ(helped, 1);
}

TEST(GameRootHelpers, DeferredCallsAndRewardTarget) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  int timed = 0;
  int endOfFrame = 0;
  root.WaitTimeAndCallback(0.5f, [&timed] { ++timed; });
  root.WaitEndFrameCallback([&endOfFrame] { ++endOfFrame; });
  // A missing callback must be tolerated. Its 0.1 s are over within the first frame below.
  root.WaitTimeAndCallback(0.1f, nullptr);
  EXPECT_EQ(endOfFrame, 0);
  boot.Frame(0.25f);
  EXPECT_EQ(endOfFrame, 1);
  EXPECT_EQ(timed, 0);
  // 0.5 s are reached with the second frame. The third leaves room for a call that comes one frame
  // later and also shows that it does not come twice.
  boot.Frame(0.25f);
  boot.Frame(0.25f);
  EXPECT_EQ(timed, 1);

  // Currencies and items land on the HUD (where exactly: tests/ui/hud/reward_target_test.cpp);
  // a kind that never flies has the origin.
  const std::pair<Config::RewardType, int> onTheHud[] = {
      {Config::RewardType::Currency, 1},
      {Config::RewardType::Currency, 3},
      {Config::RewardType::Item, 1},
  };
  for (const auto& [type, idx] : onTheHud) {
    EXPECT_NE(root.GetRewardEndPos(type, idx, false), engine::Vec3{});
  }
  EXPECT_EQ(root.GetRewardEndPos(Config::RewardType::Costume, 1, false), engine::Vec3{});
  // The cheat panel is gone after the data load: showing it is harmless.
  root.SetCheatWindow(true);
  EXPECT_EQ(root.CheatWindow.Get(), nullptr);
}

}  // namespace

namespace {

// Popups without an animator: they show and hide at once.
struct BackKeyPopupFirst : Varnholt::UIBase {
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/BackKeyPopupFirst"};
};
struct BackKeyPopupSecond : Varnholt::UIBase {
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/BackKeyPopupSecond"};
};

// Each press closes one popup, the one opened last. The exit question comes only from a press that
// finds none open.
TEST_F(GameRootFrame, BackKeyClosesOnlyTheLastPopupThenAsksToExit) {
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  int exitMessages = 0;
  root.screens.openMessage = [&exitMessages](const GameRoot::MessageRequest&) { ++exitMessages; };
  Varnholt::RegisterScreen<BackKeyPopupFirst>(boot.runtime.GetAssets(), Varnholt::UIBaseType::Popup,
                                              {});
  Varnholt::RegisterScreen<BackKeyPopupSecond>(boot.runtime.GetAssets(),
                                               Varnholt::UIBaseType::Popup, {});
  Varnholt::UISystem& ui = root.UISystem();
  // A frame runs after each opening, so the order is settled: the first popup lies below, the
  // second is last.
  ui.OpenUI<BackKeyPopupFirst>();
  boot.Frame();
  ui.OpenUI<BackKeyPopupSecond>();
  boot.Frame();
  ASSERT_EQ(ui.GetOpenPopupCount(), 2);

  // The key is again noted by hand between BeginFrame and the tick. The 30 frames after it let the
  // closing finish before the popups are counted.
  const auto pressBack = [this] {
    engine::Input::BeginFrame();
    engine::Input::NoteBackKeyReleased();
    boot.runtime.Tick(1.0f / 60.0f);
    for (int frame = 0; frame < 30; ++frame) {
      boot.Frame();
    }
  };
  pressBack();
  EXPECT_EQ(ui.GetOpenPopupCount(), 1);
  // The count alone would not show which popup went. The one left must be the first.
  EXPECT_NE(dynamic_cast<BackKeyPopupFirst*>(ui.GetOpenPopupLastUI()), nullptr);
  EXPECT_EQ(exitMessages, 0);
  pressBack();
  EXPECT_EQ(ui.GetOpenPopupCount(), 0);
  EXPECT_EQ(exitMessages, 0);
  pressBack();
  EXPECT_EQ(exitMessages, 1);
}

}  // namespace
