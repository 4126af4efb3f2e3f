/*
 * Checks how a request for a rewarded ad is answered: once, on the main thread, with the spinner
 * taken down again. Ad events come from a local ad service, are queued on the runtime, and reach
 * the game when the runtime ticks. Most tests drive both by hand with a fake clock, so loading,
 * playing, retrying and timing out happen at known moments; one test uses a service with its own
 * thread. The analytics events caused by an ad are read from a recording sink.
 */
#include "platform/vh_max_prop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/time/time_system.h"
#include "engine/core/runtime.h"
#include "engine/time/clock.h"
#include "platform/recording_analytics_sink.h"
#include "platform/vh_analytics_prop.h"
#include "services/ads/local_ad_service.h"

namespace {

using services::AdFormat;
using services::AdOutcome;
using Value = std::variant<std::int64_t, double, std::string>;

constexpr const char* kRewardedUnit = "local-rewarded";
constexpr const char* kAppOpenUnit = "local-app-open";
// Has more than four decimals, so the cut to 0.0123 can be seen in the impression event.
constexpr double kRevenue = 0.0123456;

// What a player sees of one request: the answers, the toasts and the spinner.
struct Screen {
  std::vector<bool> answers;
  std::vector<std::string> toasts;
  int spinnerShown = 0;
  int spinnerHidden = 0;
};

services::LocalAdConfig AdConfig() {
  services::LocalAdConfig config;
  config.outcome = AdOutcome::Reward;
  // A load takes half a second and an ad plays for five, so ten seconds of frames cover a whole
  // request.
  config.loadMillis = 500;
  config.playSeconds = 5;
  config.revenueUsd = kRevenue;
  return config;
}

class VhMaxPropTest : public ::testing::Test {
 protected:
  VhMaxPropTest() {
    // The time system keeps only a pointer to this clock, so the destructor has to take it back
    // before the clock is destroyed.
    TimeSystem::SetClock(&clock);
    hooks.showLoading = [this](bool worldTranslate) {
      EXPECT_FALSE(worldTranslate) << "the ad cover is the spinner";
      ++screen.spinnerShown;
    };
    hooks.hideLoading = [this](bool) { ++screen.spinnerHidden; };
    hooks.showToast = [this](const std::string& key) { screen.toasts.push_back(key); };
    // This hook and the game type hook read members when called, so a test can change noAds or
    // mainMode after construction.
    hooks.hasNoAds = [this] { return noAds; };
    hooks.currentStageIndex = [] { return 7; };
    hooks.isMainGameType = [this] { return mainMode; };
    hooks.eventMissionOrder = [] { return 3; };
  }
  ~VhMaxPropTest() override { TimeSystem::SetClock(nullptr); }

  // The ad service reports its start and the first ads begin to load.
  void Start() {
    ads.Initialize("", [this] {
      // The rewarded unit loads first, so the first pushed outcome goes to it and the second to
      // the app-open unit. Swapping these lines would break the test that relies on that.
      prop.InitializeRewardedAds();
      prop.InitializeAppOpenAds();
    });
    ads.Pump();
  }

  void Request(VhMaxProp::AdRewardType type = VhMaxProp::AdRewardType::Booster) {
    prop.ShowRewardAD(type, [this](bool ok) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread) << "answers come on the main thread";
      screen.answers.push_back(ok);
    });
  }

  // One frame: time passes, due ad events arrive, then the main thread runs its queue.
  void Frame(double seconds = 0.25) {
    // The order matters: events that fall due in this frame are delivered before the tick, so
    // their results reach the game in the same frame.
    clock.AdvanceNanos(static_cast<std::int64_t>(seconds * engine::kNanosPerSecond));
    ads.Pump();
    runtime.Tick(static_cast<float>(seconds));
  }
  void Frames(double totalSeconds, double step = 0.25) {
    // The default step of 0.25 adds up without rounding error, so 1.0 second is exactly four
    // frames.
    for (double t = 0.0; t < totalSeconds; t += step)
      Frame(step);
  }

  std::vector<std::string> UsageNames() const { return sink.UsageNames(); }

  const std::thread::id mainThread = std::this_thread::get_id();
  engine::FakeClock clock{engine::DateTime::kUnixEpochTicks, 0};
  // In manual mode events are delivered by Pump and on the calling thread, which keeps the tests
  // repeatable.
  services::LocalAdService ads{AdConfig(), clock, services::LocalAdService::Mode::Manual};
  platform_testing::RecordingAnalyticsSink sink;
  VhAnalyticsProp analytics{sink};
  engine::Runtime runtime;
  PlatformHooks hooks;
  bool noAds = false;
  bool mainMode = true;
  Screen screen;
  // Declared last because it is built on the members above, and so it is also the first to be
  // destroyed.
  VhMaxProp prop{ads, analytics, runtime, hooks, {kRewardedUnit, kAppOpenUnit, ""}};
};

struct AnswerCase {
  const char* label;
  AdOutcome outcome;
  bool answer;
  // Kept apart from the answer so that the logged event is checked on its own.
  bool rewardEvent;
};

class VhMaxPropAnswerTest : public VhMaxPropTest,
                            public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VhMaxPropAnswerTest, EveryOutcomeAnswersExactlyOnce) {
  const AnswerCase& c = GetParam();
  // Has to be queued before Start, because the first load begins there and takes it.
  ads.PushOutcome(c.outcome);
  Start();
  Request();
  EXPECT_EQ(screen.spinnerShown, 1);
  // Runs five seconds past the time-out. A load that never reports is then answered by the
  // time-out, and a second answer to any other outcome would have had time to appear.
  Frames(VhMaxProp::kAnswerTimeoutSeconds + 5.0);

  ASSERT_EQ(screen.answers, std::vector<bool>{c.answer});
  if (c.answer)
    EXPECT_TRUE(screen.toasts.empty());
  else
    EXPECT_EQ(screen.toasts, std::vector<std::string>{"str_toast_no_ads"});
  EXPECT_EQ(screen.spinnerHidden, 1);
  // The request must be fully closed, or the next one would be refused as a second request.
  EXPECT_FALSE(prop.IsRequestPending());
  EXPECT_EQ(prop.adType(), VhMaxProp::AdRewardType::None);
  const auto names = UsageNames();
  const bool rewardSent = std::find(names.begin(), names.end(), "m_ads_reward") != names.end();
  EXPECT_EQ(rewardSent, c.rewardEvent);
}

// The labels become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, VhMaxPropAnswerTest,
    ::testing::Values(AnswerCase{"RewardThenHidden", AdOutcome::Reward, true, true},
                      AnswerCase{"HiddenWithoutReward", AdOutcome::CloseEarly, false, false},
                      AnswerCase{"DisplayFailed", AdOutcome::DisplayFail, false, false},
                      AnswerCase{"LoadFailed", AdOutcome::LoadFail, false, false},
                      AnswerCase{"LoadNeverAnswered", AdOutcome::NoAnswer, false, false}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) { return param.param.label; });

TEST_F(VhMaxPropTest, RewardEventsCarryTheRequestAndTheRevenue) {
  Start();
  // The half-second load is over by now, so the request finds an ad ready.
  Frames(1.0);
  // Outside the main mode the event reports "event" as its type and takes the mission order from
  // its hook, 3, in place of a negative number.
  mainMode = false;
  Request(VhMaxProp::AdRewardType::RapidCat);
  Frames(10.0);
  ASSERT_EQ(screen.answers, std::vector<bool>{true});

  const auto usage = sink.UsageEvents();
  std::optional<platform_testing::RecordingAnalyticsSink::Usage> reward, impression;
  for (const auto& event : usage) {
    if (event.name == "m_ads_reward")
      reward = event;
    if (event.name == "ad_impression")
      impression = event;
  }
  ASSERT_TRUE(reward && impression);
  const auto& r = *reward->parameters;
  // The keys are idx, stage, type and mission, so the stage hook's 7 is expected at index 1.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].value, Value(std::string("rapidcat")));
  EXPECT_EQ(r[1].value, Value(std::int64_t{7}));
  EXPECT_EQ(r[2].value, Value(std::string("event")));
  EXPECT_EQ(r[3].value, Value(std::int64_t{3}));
  const auto& i = *impression->parameters;
  EXPECT_EQ(i[0].value, Value(std::string("Local")));
  EXPECT_EQ(i[1].value, Value(std::string("REWARDED")));
  // The full revenue 0.0123456 is cut to four decimals before it is sent.
  EXPECT_DOUBLE_EQ(std::get<double>(i[2].value), 0.0123);
  EXPECT_EQ(i[3].value, Value(std::string("USD")));
}

TEST_F(VhMaxPropTest, ResultsReachTheGameOnlyWhenTheMainThreadRuns) {
  Start();
  Request();
  // The ad loads, plays and grants while the main thread does not run.
  for (int i = 0; i < 40; ++i) {
    // Forty quarter seconds make ten seconds, more than the load and the ad need together, so the
    // result is already waiting when the checks run.
    clock.AdvanceNanos(engine::kNanosPerSecond / 4);
    ads.Pump();
  }
  EXPECT_TRUE(screen.answers.empty());
  EXPECT_EQ(screen.spinnerHidden, 0);
  runtime.Tick(0.25f);
  EXPECT_EQ(screen.answers, std::vector<bool>{true});
}

TEST_F(VhMaxPropTest, NoAdsAnswersTrueNextFrameWithoutAnAd) {
  noAds = true;
  Start();
  Frames(1.0);
  Request();
  // A caller may rely on ShowRewardAD returning before its callback runs, even when the answer is
  // known at once.
  EXPECT_TRUE(screen.answers.empty()) << "never inside the call";
  EXPECT_EQ(screen.spinnerShown, 1);
  Frame();
  EXPECT_EQ(screen.answers, std::vector<bool>{true});
  EXPECT_EQ(screen.spinnerHidden, 1);
  EXPECT_TRUE(screen.toasts.empty());
  Frames(10.0);
  EXPECT_TRUE(sink.UsageEvents().empty()) << "no ad was shown and no reward was logged";
  // The loaded ad was not used up, so it is still there.
  EXPECT_TRUE(ads.IsAdReady(AdFormat::Rewarded, kRewardedUnit));
}

struct AgeCase {
  // Age of the loaded ad at the moment of the request.
  std::int64_t ageSeconds;
  bool shownAtOnce;
};

class VhMaxPropAgeTest : public VhMaxPropTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(VhMaxPropAgeTest, AnAdOlderThanItsLifetimeIsReloadedFirst) {
  const AgeCase& c = GetParam();
  Start();
  Frame(0.5);  // the load ends now
  ASSERT_TRUE(ads.IsAdReady(AdFormat::Rewarded, kRewardedUnit));
  // Moves the clock alone, without a pump or a tick, so nothing can reload the ad before the
  // request looks at its age.
  clock.AdvanceSeconds(c.ageSeconds);
  Request();
  ads.Pump();  // no time passes: only an ad shown at once reports its revenue now
  const auto names = UsageNames();
  // At 3299 seconds the ad is still shown and its impression is logged at once. At exactly 3300 it
  // already counts as too old, and the half-second reload has not finished.
  EXPECT_EQ(std::find(names.begin(), names.end(), "ad_impression") != names.end(), c.shownAtOnce);
  Frames(10.0);
  EXPECT_EQ(screen.answers, std::vector<bool>{true}) << "both end with the reward";
}

INSTANTIATE_TEST_SUITE_P(Ages, VhMaxPropAgeTest,
                         ::testing::Values(AgeCase{3299, true}, AgeCase{3300, false}));

TEST_F(VhMaxPropTest, LoadFailureAnswersFalseAndRetriesAfterTheWait) {
  ads.PushOutcome(AdOutcome::LoadFail);
  Start();
  Request();
  Frames(1.0);
  EXPECT_EQ(screen.answers, std::vector<bool>{false});
  EXPECT_EQ(screen.toasts, std::vector<std::string>{"str_toast_no_ads"});

  // The next load starts 64 s of game time after the failure, and only then.
  Frames(VhMaxProp::kLoadRetrySeconds - 3.0, 1.0);
  // At most 62 seconds have passed since the failure, so the retry cannot have begun. The four
  // seconds that follow take it beyond 64 and leave room for the half-second load.
  EXPECT_FALSE(ads.IsAdReady(AdFormat::Rewarded, kRewardedUnit));
  Frames(4.0, 1.0);
  EXPECT_TRUE(ads.IsAdReady(AdFormat::Rewarded, kRewardedUnit));

  Request();
  Frames(10.0);
  // The pushed outcome was used up by the first load, so the retried one follows the configured
  // reward.
  EXPECT_EQ(screen.answers, (std::vector<bool>{false, true}));
}

TEST_F(VhMaxPropTest, AppOpenLoadFailureEndsAWaitingRewardedRequest) {
  ads.PushOutcome(AdOutcome::NoAnswer);  // the rewarded load
  ads.PushOutcome(AdOutcome::LoadFail);  // the app-open load
  Start();
  Request();
  Frames(2.0);
  // The rewarded load stays silent, so only the app-open failure can have ended the request this
  // early.
  EXPECT_EQ(screen.answers, std::vector<bool>{false}) << "well before the time-out";
  // The time-out of the request that was already answered passes here and must not add a second
  // answer.
  Frames(VhMaxProp::kAnswerTimeoutSeconds + 5.0);
  EXPECT_EQ(screen.answers, std::vector<bool>{false});
}

TEST_F(VhMaxPropTest, ASecondRequestWhileOneWaitsIsRefused) {
  ads.PushOutcome(AdOutcome::NoAnswer);
  Start();
  Request(VhMaxProp::AdRewardType::Offline);
  // Both start at the opposite of what is expected, so a callback that never runs cannot pass.
  bool secondAnswered = false;
  bool secondResult = true;
  prop.ShowRewardAD(VhMaxProp::AdRewardType::FreeBox, [&](bool ok) {
    secondAnswered = true;
    secondResult = ok;
  });
  Frame();
  EXPECT_TRUE(secondAnswered);
  EXPECT_FALSE(secondResult);
  EXPECT_TRUE(screen.answers.empty()) << "the first request still waits";
  // The refused request must not overwrite the type, since the reward event of the first one is
  // built from it.
  EXPECT_EQ(prop.adType(), VhMaxProp::AdRewardType::Offline);
  EXPECT_EQ(screen.spinnerHidden, 0) << "its spinner stays";

  Frames(VhMaxProp::kAnswerTimeoutSeconds + 1.0);
  EXPECT_EQ(screen.answers, std::vector<bool>{false});
  EXPECT_EQ(screen.spinnerHidden, 1);
}

TEST_F(VhMaxPropTest, AnAdOnScreenIsNotCutShortByTheTimeOut) {
  services::LocalAdConfig longAd = AdConfig();
  // The ad runs 15 seconds longer than the time-out, so a timer still running while it plays would
  // answer false.
  longAd.playSeconds = static_cast<std::int64_t>(VhMaxProp::kAnswerTimeoutSeconds) + 15;
  services::LocalAdService slowAds(longAd, clock, services::LocalAdService::Mode::Manual);
  // The fixture's own ad object is never started here, so the answer can come only from this one,
  // although both share the runtime.
  VhMaxProp slowProp(slowAds, analytics, runtime, hooks, {kRewardedUnit, kAppOpenUnit, ""});
  slowAds.Initialize("", [&] { slowProp.InitializeRewardedAds(); });
  slowAds.Pump();
  slowProp.ShowRewardAD(VhMaxProp::AdRewardType::Booster,
                        [this](bool ok) { screen.answers.push_back(ok); });
  // 240 steps of a quarter second give the ad one minute to load, play out and grant its reward.
  for (int i = 0; i < 4 * 60; ++i) {
    clock.AdvanceNanos(engine::kNanosPerSecond / 4);
    slowAds.Pump();
    runtime.Tick(0.25f);
  }
  EXPECT_EQ(screen.answers, std::vector<bool>{true});
}

// The real service delivers its events on a thread of its own.
TEST(VhMaxPropThreadTest, ThreadedServiceAnswersOnTheMainThread) {
  engine::FakeClock clock{engine::DateTime::kUnixEpochTicks, 0};
  TimeSystem::SetClock(&clock);
  services::LocalAdConfig instant = AdConfig();
  // The fake clock never moves in this test, so a load or play time above zero would never run
  // out.
  instant.loadMillis = 0;
  instant.playSeconds = 0;
  services::LocalAdService ads(instant, clock, services::LocalAdService::Mode::Threaded);
  platform_testing::RecordingAnalyticsSink sink;
  VhAnalyticsProp analytics(sink);
  engine::Runtime runtime;
  PlatformHooks hooks;
  VhMaxProp prop(ads, analytics, runtime, hooks, {kRewardedUnit, kAppOpenUnit, ""});
  // The service reads as initialised before its callback has set the units up; wait for the
  // callback itself so the main thread does not race it.
  std::atomic<bool> unitsReady{false};
  ads.Initialize("", [&] {
    prop.InitializeRewardedAds();
    prop.InitializeAppOpenAds();
    // Set last, so the main thread sees true only after both units have been set up.
    unitsReady.store(true);
  });

  // Up to 2000 waits of a millisecond each, so a service that never starts fails the test and does
  // not hang it.
  for (int i = 0; i < 2000 && !unitsReady.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(unitsReady.load());

  const auto mainThread = std::this_thread::get_id();
  std::vector<bool> answers;
  prop.ShowRewardAD(VhMaxProp::AdRewardType::AdSupply, [&](bool ok) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    answers.push_back(ok);
  });
  for (int i = 0; i < 2000 && answers.empty(); ++i) {
    // The service thread only queues the result and this tick runs the callback, so the vector of
    // answers is touched by one thread and needs no lock.
    runtime.Tick(0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(answers, std::vector<bool>{true});
  TimeSystem::SetClock(nullptr);
}

}  // namespace
