#include "services/services.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/device/data_folder.h"
#include "engine/time/clock.h"
#include "services/test_support.h"
#include "services/url_opener.h"

namespace services {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

TEST(TaskQueue, TasksPostedWhileDrainingWaitForTheNextDrain) {
  TaskQueue queue;
  std::vector<int> ran;
  queue.Post([&] {
    ran.push_back(1);
    queue.Post([&] { ran.push_back(2); });
  });
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_EQ(queue.RunPending(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

class ServicesTest : public ::testing::Test {
 protected:
  std::unique_ptr<Services> Build(Settings settings) {
    return Services::Create(std::move(settings), folder, queue.Poster(), clock,
                            {.manualAds = true, .recordUrlsOnly = true});
  }

  TempFolder temp;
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
  clock.AdvanceNanos(100'000'000);
  services->Pump();
  EXPECT_EQ(ads, std::vector<std::string>{"failed"});

  std::optional<PurchaseFailureReason> failed;
  services->Store().Initialize(
      {{"gem_pack_1", ProductType::Consumable}},
      {{}, {}, {}, [&](const StoreProduct&, PurchaseFailureReason r) { failed = r; }});
  queue.RunPending();
  services->Store().Purchase("gem_pack_1");
  queue.RunPending();
  EXPECT_EQ(failed, PurchaseFailureReason::UserCancelled);
}

TEST_F(ServicesTest, MeaninglessChoicesFallBackToTheDefault) {
  Settings settings;
  settings.Set(setting::kSignInOutcome, "maybe");
  auto services = Build(settings);
  std::optional<SignInStatus> status;
  services->SignIn().GoogleSignIn(false, [&](ProviderSignInResult r) { status = r.status; });
  queue.RunPending();
  EXPECT_EQ(status, SignInStatus::Success);
}

}  // namespace
}  // namespace services
