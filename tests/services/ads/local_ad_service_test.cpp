/*
 * Drives LocalAdService through loads, shows and failures and compares the exact events it sends.
 * The fixture puts the service on a fake clock in Manual mode: a test asks for a load or a show,
 * After moves the clock and calls Pump, and the handlers write event names into the recorder,
 * which After then empties. Each expected list therefore covers one time step. The last two tests
 * use Threaded mode and a real clock, so they wait on a condition variable or on atomics instead
 * of pumping.
 */
#include "services/ads/local_ad_service.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/time/clock.h"

namespace services {
namespace {

constexpr const char* kUnit = "local-rewarded";

// Writes down every event the service delivers, as "loaded", "reward" and so on.
struct AdRecorder {
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<AdInfo> revenue;

  void Add(std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    auto out = std::move(events);
    events.clear();
    return out;
  }

  AdHandlers Handlers() {
    AdHandlers h;
    h.onLoaded = [this](const AdInfo&) { Add("loaded"); };
    h.onLoadFailed = [this](const std::string&, const AdError&) { Add("load_failed"); };
    h.onDisplayFailed = [this](const AdError&, const AdInfo&) { Add("display_failed"); };
    h.onDisplayed = [this](const AdInfo&) { Add("shown"); };
    h.onHidden = [this](const AdInfo&) { Add("hidden"); };
    h.onRewardReceived = [this](const AdInfo&) { Add("reward"); };
    h.onRevenuePaid = [this](const AdInfo& info) {
      // Add must finish before the lock below is taken: std::mutex may not be locked twice by one
      // thread, so holding it across Add would usually deadlock.
      Add("revenue");
      std::lock_guard lock(mutex);
      revenue.push_back(info);
    };
    return h;
  }
};

using Events = std::vector<std::string>;

class LocalAdServiceTest : public ::testing::Test {
 protected:
  // Initialization is finished here, its callback included, because a load asked for before it
  // ends in load_failed.
  void SetUp() override {
    ads.SetHandlers(AdFormat::Rewarded, recorder.Handlers());
    ads.Initialize("", [this] { initialized = true; });
    ads.Pump();
  }

  // Lets the given seconds pass, then delivers what fell due.
  Events After(double seconds) {
    // 0.499 becomes 499,000,000 ns and 0.001 becomes 1,000,000 ns, so the two steps together land
    // exactly on a 500 ms load. After(0) leaves the clock alone and delivers only what is already
    // due.
    clock.AdvanceNanos(static_cast<std::int64_t>(seconds * 1e9));
    ads.Pump();
    return recorder.Take();
  }

  engine::FakeClock clock;
  // A load takes 500 ms, a full showing 30 s, and each showing pays 0.0123456. Reward is the
  // outcome for loads with none pushed.
  LocalAdConfig config{AdOutcome::Reward, 500, 30, 0.0123456};
  LocalAdService ads{config, clock, LocalAdService::Mode::Manual};
  AdRecorder recorder;
  bool initialized = false;
};

TEST_F(LocalAdServiceTest, InitialisedEventComesOnceThroughPump) {
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(ads.IsInitialized());
}

// Expected events at four points: 500 ms after the load, at once after the show, 15 s into it and
// 30 s into it.
struct OutcomeCase {
  const char* name;
  AdOutcome outcome;
  Events afterLoad;
  Events afterShow;
  Events halfway;
  Events atEnd;
};

class AdOutcomes : public LocalAdServiceTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AdOutcomes, EventsFollowTheOutcomeInOrder) {
  const auto& c = GetParam();
  ads.PushOutcome(c.outcome);
  ads.LoadAd(AdFormat::Rewarded, kUnit);
  EXPECT_EQ(After(0.499), Events{}) << "a load takes its configured time";
  EXPECT_EQ(After(0.001), c.afterLoad);
  // After LoadFail and NoAnswer nothing is ready, and a show would then add display_failed to a
  // list expected to be empty. DisplayFail is shown whatever IsAdReady says, since the failed show
  // is its point.
  if (ads.IsAdReady(AdFormat::Rewarded, kUnit) || c.outcome == AdOutcome::DisplayFail)
    ads.ShowAd(AdFormat::Rewarded, kUnit);
  EXPECT_EQ(After(0), c.afterShow);
  EXPECT_EQ(After(15), c.halfway);
  EXPECT_EQ(After(15), c.atEnd);
  EXPECT_EQ(After(3600), Events{});
  EXPECT_FALSE(ads.IsAdReady(AdFormat::Rewarded, kUnit));
}

// Revenue comes with the display and does not depend on the reward: CloseEarly has it too. Its
// hidden event falls within the first 15 s, while a full showing sends reward and then hidden in
// the second half.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdOutcomes,
    ::testing::Values(
        OutcomeCase{"RewardThenHidden",
                    AdOutcome::Reward,
                    {"loaded"},
                    {"shown", "revenue"},
                    {},
                    {"reward", "hidden"}},
        OutcomeCase{"HiddenWithoutReward",
                    AdOutcome::CloseEarly,
                    {"loaded"},
                    {"shown", "revenue"},
                    {"hidden"},
                    {}},
        OutcomeCase{"LoadFailure", AdOutcome::LoadFail, {"load_failed"}, {}, {}, {}},
        OutcomeCase{
            "DisplayFailure", AdOutcome::DisplayFail, {"loaded"}, {"display_failed"}, {}, {}},
        // Nothing at all: only the caller's own time-out can end its wait.
        OutcomeCase{"NeverAnswers", AdOutcome::NoAnswer, {}, {}, {}, {}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(LocalAdServiceTest, RetryAfterALoadFailureSucceeds) {
  // Only the first load uses up this outcome; the second falls back to the configured Reward and
  // loads.
  ads.PushOutcome(AdOutcome::LoadFail);
  ads.LoadAd(AdFormat::Rewarded, kUnit);
  EXPECT_EQ(After(0.5), Events{"load_failed"});
  ads.LoadAd(AdFormat::Rewarded, kUnit);
  EXPECT_EQ(After(0.5), Events{"loaded"});
  EXPECT_TRUE(ads.IsAdReady(AdFormat::Rewarded, kUnit));
}

TEST_F(LocalAdServiceTest, ALoadWhileOneIsRunningAddsNoSecondAnswer) {
  ads.LoadAd(AdFormat::Rewarded, kUnit);
  ads.LoadAd(AdFormat::Rewarded, kUnit);
  EXPECT_EQ(After(0.5), Events{"loaded"});
  EXPECT_EQ(After(3600), Events{});
}

TEST_F(LocalAdServiceTest, ShowWithoutALoadedAdFailsToDisplay) {
  ads.ShowAd(AdFormat::Rewarded, kUnit);
  EXPECT_EQ(After(0), Events{"display_failed"});
}

TEST_F(LocalAdServiceTest, HandlersMayCallTheServiceFromInsideAnEvent) {
  // The game reloads from its hidden handler; that must neither deadlock nor deliver early.
  AdHandlers handlers = recorder.Handlers();
  handlers.onHidden = [this](const AdInfo&) {
    recorder.Add("hidden");
    ads.LoadAd(AdFormat::Rewarded, kUnit);
  };
  ads.SetHandlers(AdFormat::Rewarded, handlers);
  ads.LoadAd(AdFormat::Rewarded, kUnit);
  After(0.5);
  ads.ShowAd(AdFormat::Rewarded, kUnit);
  // One jump of 30 s brings out the whole showing in a single Pump. The reload is asked for during
  // that Pump, with the clock already at 30 s, so its answer is due at 30.5 s and must be missing
  // here.
  EXPECT_EQ(After(30), (Events{"shown", "revenue", "reward", "hidden"}));
  EXPECT_EQ(After(0.5), Events{"loaded"});
}

TEST_F(LocalAdServiceTest, RevenueNamesTheNetworkFormatAndAmount) {
  ads.LoadAd(AdFormat::Rewarded, kUnit);
  After(0.5);
  ads.ShowAd(AdFormat::Rewarded, kUnit);
  After(0);
  ASSERT_EQ(recorder.revenue.size(), 1u);
  EXPECT_EQ(recorder.revenue[0].networkName, "Local");
  EXPECT_EQ(recorder.revenue[0].format, "REWARDED");
  EXPECT_EQ(recorder.revenue[0].adUnitId, kUnit);
  EXPECT_DOUBLE_EQ(recorder.revenue[0].revenue, 0.0123456);
}

TEST_F(LocalAdServiceTest, UnitsAreSeparateAndAnEmptyUnitFails) {
  AdRecorder appOpen;
  ads.SetHandlers(AdFormat::AppOpen, appOpen.Handlers());
  ads.LoadAd(AdFormat::AppOpen, "local-app-open");
  ads.LoadAd(AdFormat::Rewarded, "");
  After(0.5);
  EXPECT_EQ(appOpen.Take(), Events{"loaded"});
  EXPECT_EQ(recorder.Take(), Events{});
  EXPECT_FALSE(ads.IsAdReady(AdFormat::Rewarded, kUnit));
  // The configured outcome is Reward, so it is the format that keeps the reward event away.
  ads.ShowAd(AdFormat::AppOpen, "local-app-open");
  After(30);
  // App-open ads never grant a reward.
  EXPECT_EQ(appOpen.Take(), (Events{"shown", "revenue", "hidden"}));
}

TEST(LocalAdService, LoadBeforeInitialisationFails) {
  engine::FakeClock clock;
  LocalAdService ads({}, clock, LocalAdService::Mode::Manual);
  AdRecorder recorder;
  ads.SetHandlers(AdFormat::Rewarded, recorder.Handlers());
  ads.LoadAd(AdFormat::Rewarded, kUnit);
  ads.Pump();
  EXPECT_EQ(recorder.Take(), Events{"load_failed"});
}

TEST(LocalAdService, ThreadedModeDeliversOnItsOwnThread) {
  engine::DeviceClock clock;
  // Zero times let the chain run straight through: the initialization callback loads, onLoaded
  // shows, and the reward and hidden events follow.
  LocalAdService ads({AdOutcome::Reward, 0, 0, 0.0}, clock, LocalAdService::Mode::Threaded);
  std::mutex mutex;
  std::condition_variable done;
  std::vector<std::thread::id> threads;
  bool hidden = false;
  AdHandlers handlers;
  const auto note = [&] {
    std::lock_guard lock(mutex);
    threads.push_back(std::this_thread::get_id());
  };
  handlers.onLoaded = [&](const AdInfo&) {
    note();
    ads.ShowAd(AdFormat::Rewarded, kUnit);
  };
  handlers.onRewardReceived = [&](const AdInfo&) { note(); };
  handlers.onHidden = [&](const AdInfo&) {
    note();
    std::lock_guard lock(mutex);
    hidden = true;
    done.notify_all();
  };
  ads.SetHandlers(AdFormat::Rewarded, handlers);
  ads.Initialize("", [&] { ads.LoadAd(AdFormat::Rewarded, kUnit); });

  std::unique_lock lock(mutex);
  // The wait releases the mutex so the callbacks can lock it, and the predicate also covers a
  // hidden event that came before the wait began. 20 s is only an upper limit.
  ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(20), [&] { return hidden; }));
  ASSERT_EQ(threads.size(), 3u);
  for (const auto id : threads)
    EXPECT_NE(id, std::this_thread::get_id());
}

// An owner clears its handlers as it goes away; a delivery already running on the ad thread
// must be over by the time that call returns, or it would touch a dead owner.
TEST(LocalAdService, ReplacingHandlersWaitsForADeliveryUnderWay) {
  engine::DeviceClock clock;
  LocalAdService ads({AdOutcome::Reward, 0, 0, 0.0}, clock, LocalAdService::Mode::Threaded);
  std::atomic<bool> started{false};
  std::atomic<bool> finished{false};
  AdHandlers handlers;
  handlers.onLoaded = [&](const AdInfo&) {
    started.store(true);
    // Keeps the delivery running while the test thread calls SetHandlers. If that call did not
    // wait, it would return during these 50 ms and finished would still be false.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished.store(true);
  };
  ads.SetHandlers(AdFormat::Rewarded, handlers);
  ads.Initialize("", [&] { ads.LoadAd(AdFormat::Rewarded, kUnit); });
  for (int i = 0; i < 20000 && !started.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(started.load());

  ads.SetHandlers(AdFormat::Rewarded, {});
  EXPECT_TRUE(finished.load());
}

}  // namespace
}  // namespace services
