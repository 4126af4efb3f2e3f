/*
 * Checks that the services can be built together from settings, a data folder, a task queue and a
 * clock, and that they work on first use. Two fixtures own those parts; the services are locals of
 * a test, so they are destroyed before the parts they were built on. Store and sign-in answers are
 * collected by draining the queue, while ads move on through Pump and the fake clock. One fixture
 * is handed its settings, the other loads them from the data folder after the tests have filled it
 * with damaged files or FIFOs.
 */
#include "services/services.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/data_folder.h"
#include "engine/time/clock.h"
#include "services/test_support.h"
#include "services/url_opener.h"

namespace services {
namespace {

using testing::AsideCopies;
using testing::LogCapture;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

TEST(TaskQueue, TasksPostedWhileDrainingWaitForTheNextDrain) {
  TaskQueue queue;
  std::vector<int> ran;
  queue.Post([&] {
    ran.push_back(1);
    // Posted while the first drain is still running. RunPending must leave it queued and count
    // only the outer task, so a task that keeps posting itself cannot hold a drain forever.
    queue.Post([&] { ran.push_back(2); });
  });
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

class ServicesTest : public ::testing::Test {
 protected:
  // The queue and the clock belong to the fixture, so nothing moves until a test drains the one or
  // advances the other.
  std::unique_ptr<Services> Build(Settings settings) {
    return Services::Create(std::move(settings), folder, queue.Poster(), clock,
                            {.manualAds = true, .recordUrlsOnly = true});
  }

  TempFolder temp;
  // Built from temp, so it has to be declared after it.
  engine::DataFolder folder{temp.Path() / "data"};
  TaskQueue queue;
  engine::FakeClock clock;
};

TEST_F(ServicesTest, BuildsEveryServiceIntoTheDataFolder) {
  auto services = Build(Settings());
  services->Analytics().UsageEvent("launch", std::nullopt);
  services->Notifications().RegisterChannel({"Varnholt", "Varnholt", "Varnholt", 3});
  services->Cloud().SetDocument("USERDATA/u", {{"userid", std::string("u")}}, {});
  queue.RunPending();

  for (const char* name : {"analytics.jsonl", "notifications.json", "cloud.sqlite"})
    EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;
  EXPECT_TRUE(services->Urls().Open("https://store.example/app").ok);
}

TEST_F(ServicesTest, SettingsDriveTheStandIns) {
  Settings settings;
  // The outcomes chosen here differ from the defaults, so the failures seen below can only come
  // from the settings.
  settings.Set(setting::kAdOutcome, "load_fail");
  settings.Set(setting::kAdLoadMs, "100");
  settings.Set(setting::kStoreOutcome, "cancel");
  auto services = Build(settings);

  std::vector<std::string> ads;
  AdHandlers handlers;
  handlers.onLoaded = [&](const AdInfo&) { ads.push_back("loaded"); };
  handlers.onLoadFailed = [&](const std::string&, const AdError&) { ads.push_back("failed"); };
  services->Ads().SetHandlers(AdFormat::Rewarded, handlers);
  services->Ads().Initialize("", {});
  services->Pump();
  services->Ads().LoadAd(AdFormat::Rewarded,
                         services->GetSettings().Get(setting::kAdRewardedUnitId));
  // The load time was set to 100 ms, and 100 x 1'000'000 ns is exactly this step, so the next Pump
  // finds the load due and reports it.
  clock.AdvanceNanos(100'000'000);
  services->Pump();
  EXPECT_EQ(ads, std::vector<std::string>{"failed"});

  std::optional<PurchaseFailureReason> failed;
  // Only the last callback, for a failed purchase, is filled in. The store has to cope with the
  // three empty ones.
  services->Store().Initialize(
      {{"gem_pack_1", ProductType::Consumable, std::nullopt}},
      {{}, {}, {}, [&](const StoreProduct&, PurchaseFailureReason r) { failed = r; }});
  // The initialisation must be reported before the purchase, or the purchase would be refused as
  // PurchasingUnavailable instead of reaching the chosen cancel.
  queue.RunPending();
  services->Store().Purchase("gem_pack_1");
  queue.RunPending();
  EXPECT_EQ(failed, PurchaseFailureReason::UserCancelled);
}

TEST_F(ServicesTest, MeaninglessChoicesFallBackToTheDefault) {
  Settings settings;
  // Not the name of any outcome, so the sign-in has to behave as if nothing had been chosen, which
  // means it succeeds.
  settings.Set(setting::kSignInOutcome, "maybe");
  auto services = Build(settings);
  std::optional<SignInStatus> status;
  services->SignIn().GoogleSignIn(false, [&](ProviderSignInResult r) { status = r.status; });
  queue.RunPending();
  EXPECT_EQ(status, SignInStatus::Success);
}

// What the game's start does with the data folder: settings first, then every service.
class ServicesStartTest : public ::testing::Test {
 protected:
  // Settings come from the same folder as the other files, so a damaged settings.json is part of
  // what a start must survive. No lookup is passed, so the real environment applies on top of the
  // file.
  std::unique_ptr<Services> Start() {
    return Services::Create(Settings::Load(folder.Path()), folder, queue.Poster(), clock,
                            {.manualAds = true, .recordUrlsOnly = true});
  }

  // Plays what the game does first with each service, which must all work.
  void UseEveryService(Services& services) {
    std::vector<std::string> processed;
    services.Store().Initialize(
        {{"plumet_package_12_noads", ProductType::NonConsumable, std::nullopt}},
        {{},
         {},
         [&](const StoreTransaction& t) {
           processed.push_back(t.product.id);
           // Complete confirms the purchase at once, so nothing is left pending in the ledger.
           return ProcessingResult::Complete;
         },
         {}});
    queue.RunPending();
    services.Store().Purchase("plumet_package_12_noads");
    queue.RunPending();
    EXPECT_EQ(processed, std::vector<std::string>{"plumet_package_12_noads"});

    std::optional<SignInStatus> signedIn;
    services.SignIn().GoogleSignIn(false, [&](ProviderSignInResult r) { signedIn = r.status; });
    queue.RunPending();
    EXPECT_EQ(signedIn, SignInStatus::Success);

    services.Notifications().RegisterChannel({"Varnholt", "Varnholt", "Varnholt", 3});
    services.Analytics().UsageEvent("launch", std::nullopt);
    services.Remote().Fetch({});
    queue.RunPending();
  }

  TempFolder temp;
  // The temporary folder itself, so a test can place files in it before any service exists.
  engine::DataFolder folder{temp.Path()};
  TaskQueue queue;
  engine::FakeClock clock;
};

TEST_F(ServicesStartTest, StartGoesOnOverStandInFilesOfTheWrongShape) {
  // Each once stopped the start with an uncaught JSON type error, or was lost on the next write.
  const std::pair<const char*, const char*> files[] = {
      {"store_ledger.json",
       R"({"transactions": [{"transaction_id": 1, "order_id": "o", "product_id": "p",)"
       R"( "type": "consumable", "state": "pending"}]})"},
      {"accounts.json",
       R"({"accounts": [{"provider": "Google", "account": 7, "provider_user_id": "p",)"
       R"( "user_id": "u"}]})"},
      {"notifications.json", R"({"channels": [{"id": ["Varnholt"]}]})"},
      {"remote_config.json", R"({"appopen_ad_first_stage": "3"})"},
      {"settings.json", R"(["ad_outcome", "reward"])"},
      {"store_prices.json", "{\"gem_pack_1\": "},
  };
  for (const auto& [name, contents] : files)
    WriteText(folder.File(name), contents);

  // Must exist before Start, since the warnings are written while the files are loaded.
  LogCapture log;
  std::unique_ptr<Services> services;
  ASSERT_NO_THROW(services = Start());
  UseEveryService(*services);
  for (const auto& [name, contents] : files) {
    EXPECT_TRUE(log.Contains(folder.File(name).string())) << name;
    // Exactly one copy is expected, with the same bytes: later writes by the services must neither
    // destroy the damaged file nor set it aside twice.
    const auto aside = AsideCopies(folder.Path(), name);
    ASSERT_EQ(aside.size(), 1u) << name;
    EXPECT_EQ(ReadText(aside[0]), contents) << name;
  }
}

TEST_F(ServicesStartTest, StartGoesOnWhenEveryDataFileIsAFifo) {
  const char* names[] = {"settings.json", "store_ledger.json",  "store_prices.json",
                         "accounts.json", "notifications.json", "remote_config.json",
                         "cloud.sqlite",  "analytics.jsonl",    "purchases.sqlite"};
  std::vector<std::filesystem::path> fifos;
  for (const char* name : names) {
    fifos.push_back(folder.File(name));
    ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0644), 0) << name;
  }
  LogCapture log;
  std::unique_ptr<Services> services;
  // Opening a FIFO in the plain way waits for its other end, which could hang the start. The first
  // uses run inside the check too, because a file may be opened only when a service first needs
  // it.
  EXPECT_TRUE(engine::testing::RunsWithoutBlocking(fifos, [&] {
    services = Start();
    UseEveryService(*services);
  }));
  for (const auto& fifo : fifos)
    EXPECT_TRUE(log.Contains("\"" + fifo.string() + "\" is a FIFO, not a regular file")) << fifo;
}

}  // namespace
}  // namespace services
