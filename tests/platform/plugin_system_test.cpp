/*
 * Drives PluginSystem against a local services bundle, a fake clock and a runtime that advances
 * only when Frames is called. The hub sees the game through hooks that read fixture fields, so a
 * test can change the stage, purchases or tables after the hub is built. StartHub sets the
 * country, calls Init and runs enough frames for ads to load; the country must be set first
 * because Init reads it. Tests then call HandleAppPause, with true for saving and the reminder and
 * false for the app-open ad, and look for the effects in the services and recorded fields.
 */
#include "platform/plugin_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/device/data_folder.h"
#include "engine/device/test_files.h"
#include "engine/time/clock.h"
#include "masterdata/define.h"
#include "masterdata/general_tables.h"
#include "masterdata/localize.h"
#include "masterdata/table_builder.h"
#include "masterdata/tables.h"
#include "platform/local_notification.h"
#include "platform/varnholt_native.h"
#include "services/ads/local_ad_service.h"
#include "services/notification_service.h"
#include "services/services.h"
#include "services/url_opener.h"

namespace {

using Varnholt::testing::AddRows;
using Varnholt::testing::DefineRow;
using Varnholt::testing::TextRow;
constexpr const char* kStorePage = "https://example.invalid/whisker-bistro";

// Title and desc are text keys, not the shown words: "str_push_title" becomes "Your cats kept
// cooking" through the Localize rows in SetTables.
Varnholt::LocalPushData PushRow(int idx, std::string title, std::string desc) {
  Varnholt::LocalPushData row;
  row.idx(idx);
  row.title(std::move(title));
  row.desc(std::move(desc));
  return row;
}

class PluginSystemTest : public ::testing::Test {
 protected:
  PluginSystemTest() {
    // TimeSystem keeps a pointer to the fixture's clock, so the destructor has to clear it before
    // the clock is gone.
    TimeSystem::SetClock(&clock);
    services::Settings settings;
    settings.Set(services::setting::kStorePageUrl, kStorePage);
    services::ServicesOptions options;
    options.manualAds = true;
    options.recordUrlsOnly = true;
    bundle = services::Services::Create(
        std::move(settings), engine::DataFolder(folder.Path()),
        [this](services::Task task) { runtime.Post(std::move(task)); }, clock, options);
    SetTables(7200, 3);

    PlatformHooks hooks;
    hooks.playerDataState = [this] { return dataState; };
    hooks.setLastLoginTime = [this](engine::DateTime time) { lastLogin = time; };
    hooks.save = [this](bool immediately) { saves.push_back(immediately); };
    hooks.currentStageIndex = [this] { return stage; };
    hooks.hasBoughtAnything = [this] { return bought; };
    hooks.isPurchaseInProgress = [this] { return purchasing; };
    hooks.isSignInInProgress = [this] { return signingIn; };
    hooks.offlineTimeAbilityValue = [this] { return offlineAbility; };
    // Fetches the pointer at each call, which is what lets SetTables swap the tables under a
    // running hub.
    hooks.tables = [this] { return tables.get(); };
    hub = std::make_unique<PluginSystem>(*bundle, runtime, std::move(hooks));
  }
  ~PluginSystemTest() override {
    // The hub goes first because its hooks use fields declared after it, such as saves and stage.
    // Left to the implicit order, those would be destroyed while the hub still existed.
    hub.reset();
    VarnholtNative::SetLocaleOverride(std::nullopt, std::nullopt);
    TimeSystem::SetClock(nullptr);
  }

  // Replaces the whole table set, so pointers into the previous one become invalid.
  void SetTables(int offlineMaxTime, int appOpenFirstStage) {
    tables = std::make_unique<Varnholt::Tables>();
    AddRows<Varnholt::Define>(*tables, {DefineRow("offline_reward_max_time", offlineMaxTime),
                                        DefineRow("appopen_ad_first_stage", appOpenFirstStage)});
    // Row 2 is deliberately placed before row 1 and has no Localize text. The reminder test
    // expects the texts of row 1, so a lookup that took the first row would fail.
    AddRows<Varnholt::LocalPush>(*tables, {PushRow(2, "str_push_other", "str_push_other_desc"),
                                           PushRow(1, "str_push_title", "str_push_desc")});
    AddRows<Varnholt::Localize>(*tables, {TextRow("str_push_title", "Your cats kept cooking"),
                                          TextRow("str_push_desc", "Come and collect")});
    // A failed assertion leaves only SetTables; the constructor or test that called it carries on.
    ASSERT_TRUE(tables->BuildLookups().empty());
  }

  // Each frame is a quarter of a second on both the clock and the runtime, so eight frames make
  // two seconds. Pump comes before Tick so that tasks it posts are already queued for the same
  // frame.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.AdvanceNanos(engine::kNanosPerSecond / 4);
      bundle->Pump();
      runtime.Tick(0.25f);
    }
  }

  // Starts the hub and lets the first ads load.
  void StartHub(const char* country) {
    VarnholtNative::SetLocaleOverride(std::nullopt, std::string(country));
    hub->Init();
    Frames(8);
  }

  bool AppOpenReady() {
    return bundle->Ads().IsAdReady(services::AdFormat::AppOpen,
                                   bundle->GetSettings().Get(services::setting::kAdAppOpenUnitId));
  }

  // The cast is unchecked and relies on the bundle having built the file-based service. The result
  // refers to the service's live list, so an entry must not be used after the list changes.
  const std::vector<services::FileNotificationService::Scheduled>& Pending() {
    return static_cast<services::FileNotificationService&>(bundle->Notifications()).Pending();
  }

  engine::testing::TempFolder folder;
  engine::FakeClock clock{engine::DateTime::kUnixEpochTicks, 0};
  engine::Runtime runtime;
  std::unique_ptr<services::Services> bundle;
  std::unique_ptr<Varnholt::Tables> tables;
  std::unique_ptr<PluginSystem> hub;

  // These defaults let the app-open gates pass: stage 5 lies above the first stage, 3, and nothing
  // is bought or in progress. A test then changes just the gate it is about.
  PlatformHooks::PlayerDataState dataState = PlatformHooks::PlayerDataState::Ready;
  engine::DateTime lastLogin;
  std::vector<bool> saves;
  int stage = 5;
  bool bought = false;
  bool purchasing = false;
  bool signingIn = false;
  float offlineAbility = 0.0f;
};

// Codes are compared exactly, including case: "US" is barred while "us", "USA" and an empty code
// pass. The table does not cover the whole list, as the gate cases further down expect "DE" to be
// barred too.
TEST(PluginSystemCountryTest, OnlyTheListedCountriesMissAppOpenAds) {
  const struct {
    const char* country;
    bool allowed;
  } cases[] = {{"US", false}, {"UK", false}, {"KR", false}, {"TW", false}, {"JP", false},
               {"us", true},  {"", true},    {"GB", true},  {"FR", true},  {"USA", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.country);
    EXPECT_EQ(PluginSystem::IsAppOpenCountryAllowed(c.country), c.allowed);
  }
}

TEST_F(PluginSystemTest, InitReadsTheCountryGateOnce) {
  StartHub("us");
  EXPECT_TRUE(hub->appOpenAvailable);
  EXPECT_TRUE(hub->initMax);
  // "US" would be barred if it were read now. The flag set from "us" during Init must survive the
  // resume.
  VarnholtNative::SetLocaleOverride(std::nullopt, std::string("US"));
  hub->HandleAppPause(false);
  EXPECT_TRUE(hub->appOpenAvailable) << "the country is not read again during the run";
}

struct GateCase {
  const char* label;
  const char* country;
  int stage;
  bool bought;
  bool purchasing;
  bool signingIn;
  bool shown;
};

class PluginSystemGateTest : public PluginSystemTest,
                             public ::testing::WithParamInterface<GateCase> {};

TEST_P(PluginSystemGateTest, AppOpenAdOnResumeOnlyWhenEveryGatePasses) {
  const GateCase& c = GetParam();
  StartHub(c.country);
  // Needed because the check below takes an empty slot as proof of a shown ad; an ad that had
  // never loaded would look the same. It also shows that a barred country still loads one.
  ASSERT_TRUE(AppOpenReady());
  stage = c.stage;
  bought = c.bought;
  purchasing = c.purchasing;
  signingIn = c.signingIn;
  hub->HandleAppPause(false);
  EXPECT_EQ(!AppOpenReady(), c.shown) << "a shown ad leaves the service's slot";
}

// "appopen_ad_first_stage" is 3 in the fixture's tables.
INSTANTIATE_TEST_SUITE_P(
    Gates, PluginSystemGateTest,
    ::testing::Values(GateCase{"AllowedAtTheFirstStage", "FR", 3, false, false, false, true},
                      GateCase{"BelowTheFirstStage", "FR", 2, false, false, false, false},
                      GateCase{"BarredCountry", "DE", 9, false, false, false, false},
                      GateCase{"LowerCaseCountryPasses", "us", 9, false, false, false, true},
                      GateCase{"BoughtAnything", "FR", 40, true, false, false, false},
                      GateCase{"PurchaseInProgress", "FR", 9, false, true, false, false},
                      GateCase{"SignInInProgress", "FR", 9, false, false, true, false}),
    [](const ::testing::TestParamInfo<GateCase>& param) { return param.param.label; });

// The ability is a percentage that scales the maximum time, not a bonus added to it: 7200 at 150
// gives 10800 and 100 at 33 gives 33. Zero is the exception and leaves 7200 as it is.
struct ReminderCase {
  const char* label;
  int maxTime;
  float ability;
  std::int64_t delay;
};

TEST_F(PluginSystemTest, PauseSavesAndSchedulesTheOfflineReminder) {
  const ReminderCase cases[] = {
      {"no ability", 7200, 0.0f, 7200},
      {"ability 150 percent", 7200, 150.0f, 10800},
      {"ability 33 percent", 100, 33.0f, 33},
  };
  StartHub("FR");
  for (const ReminderCase& c : cases) {
    SCOPED_TRACE(c.label);
    SetTables(c.maxTime, 3);
    offlineAbility = c.ability;
    saves.clear();
    hub->HandleAppPause(true);
    // Exact equality works because the fake clock does not move between the pause and this line.
    EXPECT_EQ(lastLogin, TimeSystem::GetCurTime());
    EXPECT_EQ(saves, std::vector<bool>{true});
    ASSERT_EQ(Pending().size(), 1u);
    const services::Notification& note = Pending()[0].notification;
    EXPECT_EQ(note.fireAfterSeconds, c.delay);
    EXPECT_EQ(note.channelId, "Varnholt");
    EXPECT_EQ(note.title, "Your cats kept cooking");
    EXPECT_EQ(note.text, "Come and collect");
    EXPECT_EQ(note.smallIcon, "ic_pushnoti");
    // Compared as literal text, so even the space after the comma has to stay.
    EXPECT_EQ(note.intentData, R"({"title":"Notification 1", "data":"200"})");
    // The root's resume handling clears it, so it never fires while the game is open.
    hub->HandleAppPause(false);
    // No such root exists in this fixture, so the test clears the reminder itself. Otherwise the
    // next case would start with one already pending.
    LocalNotification::AllClearNotification();
    EXPECT_TRUE(Pending().empty());
  }
}

TEST_F(PluginSystemTest, NegativeDelaySchedulesNothingButStillSaves) {
  StartHub("FR");
  // With no ability the delay stays at -5. The reminder is dropped, but the save must not depend
  // on it.
  SetTables(-5, 3);
  hub->HandleAppPause(true);
  EXPECT_EQ(saves, std::vector<bool>{true});
  EXPECT_TRUE(Pending().empty());
}

// Any of the three incomplete states stops the pause handling before its first effect: no save, no
// reminder, and a last login time still at its default.
TEST_F(PluginSystemTest, PauseWithoutPlayerDataDoesNothing) {
  StartHub("FR");
  const PlatformHooks::PlayerDataState states[] = {PlatformHooks::PlayerDataState::NoRoot,
                                                   PlatformHooks::PlayerDataState::NoUserData,
                                                   PlatformHooks::PlayerDataState::NoCurMode};
  for (const auto state : states) {
    dataState = state;
    hub->HandleAppPause(true);
  }
  EXPECT_TRUE(saves.empty());
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(lastLogin, engine::DateTime());
}

TEST_F(PluginSystemTest, ChannelIsRegisteredAtInit) {
  StartHub("FR");
  const auto& channels =
      static_cast<services::FileNotificationService&>(bundle->Notifications()).Channels();
  ASSERT_EQ(channels.size(), 1u);
  // The same id that the reminder carries as channelId. The two must stay equal, since Android
  // does not show a notification whose channel was never registered.
  EXPECT_EQ(channels[0].id, "Varnholt");
  EXPECT_EQ(channels[0].name, "Varnholt");
  EXPECT_EQ(channels[0].description, "Varnholt");
  EXPECT_EQ(channels[0].importance, 3);
}

TEST_F(PluginSystemTest, OnlyTheFirstReviewPressCanShowThePrompt) {
  StartHub("FR");
  auto& urls = static_cast<services::SystemUrlOpener&>(bundle->Urls());
  hub->StartReview();
  // Gives the prompt a second of game time, so that a late fall-back to the store page would be
  // noticed too.
  Frames(4);
  EXPECT_EQ(urls.LastUrl(), "") << "the in-app prompt, not the store page";
  hub->StartReview();
  Frames(4);
  EXPECT_EQ(urls.LastUrl(), kStorePage);
}

// Init has already gone through InitMax here, so the action runs inside the call, with no frame
// needed. A null action is accepted and does nothing.
TEST_F(PluginSystemTest, ActionsGivenAfterTheFirstInitMaxRunAtOnce) {
  StartHub("FR");
  int ran = 0;
  hub->InitMax([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  hub->InitMax(nullptr);
  EXPECT_EQ(ran, 1);
}

}  // namespace
