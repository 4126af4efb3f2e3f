#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/root/main_thread_dispatcher.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_max_prop.h"
#include "playerdata/records/event_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "services/ads/ad_service.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"

namespace {

using game_root_testing::RootBoot;

// Ads on the booted game: a fixed country that allows app-open ads, and the ad's outcome.
RootBoot::Options AdOptions(const char* outcome) {
  RootBoot::Options options;
  options.settings = {{"ad_outcome", outcome}, {"device_country", "FR"}};
  return options;
}

// The last usage event of that name in the analytics log.
std::optional<nlohmann::json> LastEvent(const RootBoot& boot, const std::string& name) {
  std::optional<nlohmann::json> found;
  std::ifstream in(boot.data.Path() / "analytics.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_object() && json.value("service", "") == "usage" &&
        json.value("event", "") == name) {
      found = json;
    }
  }
  return found;
}

std::optional<nlohmann::json> Parameter(const nlohmann::json& event, const std::string& key) {
  for (const auto& parameter : event.value("parameters", nlohmann::json::array())) {
    if (parameter.value("key", "") == key) {
      return parameter.contains("int") ? parameter["int"] : parameter["text"];
    }
  }
  return std::nullopt;
}

bool Up(const engine::Handle<Loading>& cover) {
  return cover && cover->Owner().ActiveSelf();
}

struct RewardedCase {
  const char* name;
  const char* outcome;
  bool answer;
  bool toast;
};

const RewardedCase kRewardedCases[] = {
    {"watched", "reward", true, false},
    {"closed_early", "close_early", false, true},
    {"no_ad_loads", "load_fail", false, true},
    {"ad_fails_to_show", "display_fail", false, true},
};

class GameRootRewardedAd : public ::testing::TestWithParam<RewardedCase> {};

// The player taps an ad button: the spinner covers the game until the answer, and every way
// the ad can fail ends with the "no ads" toast.
TEST_P(GameRootRewardedAd, SpinnerCoversTheRequestAndAFailureShowsTheToast) {
  const RewardedCase& c = GetParam();
  RootBoot boot(AdOptions(c.outcome));
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  boot.Frames(2.0f);  // the first ad has loaded (or failed to)

  std::vector<bool> answers;
  root.PluginSystem().ADProp->ShowRewardAD(VhMaxProp::AdRewardType::Booster,
                                           [&answers](bool ok) { answers.push_back(ok); });
  ASSERT_TRUE(Up(root.Loading));
  EXPECT_TRUE(root.Loading->Spinner->ActiveSelf());
  EXPECT_FALSE(root.Loading->FullScreen->ActiveSelf());

  for (int frame = 0; frame < 60 && answers.empty(); ++frame) {
    boot.Frames(0.25f);
  }
  EXPECT_EQ(answers, std::vector<bool>{c.answer});
  EXPECT_FALSE(Up(root.Loading));
  boot.Frames(0.5f);  // the toast's load and show
  PopupToastmessage* toast = root.UISystem().GetUI<PopupToastmessage>();
  if (c.toast) {
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->Owner().ActiveInHierarchy());
    EXPECT_EQ(toast->desc->String(), "No ad is ready right now. Try again in a moment.");
    EXPECT_FALSE(toast->title->Owner().ActiveSelf());
  } else {
    EXPECT_EQ(toast, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, GameRootRewardedAd, ::testing::ValuesIn(kRewardedCases),
                         [](const auto& param) { return std::string(param.param.name); });

struct ModeCase {
  const char* name;
  GameType type;
  const char* typeText;
  nlohmann::json mission;
};

// The reward event names the event mission the player is on; in main play it has none (a
// negative number goes out as the empty text).
TEST(GameRootRewardedAd, RewardEventCarriesTheEventMissionOrder) {
  const ModeCase cases[] = {
      {"event", GameType::Event, "event", 4},
      {"main", GameType::Main, "main", ""},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    RootBoot boot(AdOptions("reward"));
    ASSERT_TRUE(boot.Boot());
    GameRoot& root = boot.Root();
    boot.Frames(2.0f);
    root.UserData().userEventData.MissionOrderProperty.Set(4);
    root.CurGameType = c.type;

    bool answered = false;
    root.PluginSystem().ADProp->ShowRewardAD(VhMaxProp::AdRewardType::AdSupply,
                                             [&answered](bool ok) { answered = ok; });
    boot.Frames(12.0f);
    ASSERT_TRUE(answered);
    const auto event = LastEvent(boot, "m_ads_reward");
    ASSERT_TRUE(event.has_value());

    EXPECT_EQ(Parameter(*event, "idx"), nlohmann::json("adsupply"));
    EXPECT_EQ(Parameter(*event, "type"), nlohmann::json(c.typeText));
    EXPECT_EQ(Parameter(*event, "mission"), c.mission);
  }
}

// Coming back to the app offers the app-open ad, except to a player who has bought anything.
TEST(GameRootAppOpenAd, PlayerWhoBoughtSomethingNeverGetsOne) {
  const std::pair<const char*, bool> cases[] = {{"never_bought", false}, {"bought", true}};
  for (const auto& [name, bought] : cases) {
    SCOPED_TRACE(name);
    RootBoot boot(AdOptions("reward"));
    ASSERT_TRUE(boot.Boot());
    GameRoot& root = boot.Root();
    services::AdService& ads = boot.bundle->Ads();
    const std::string unit = root.PluginSystem().ADProp->adAppOpenUnitId;
    boot.Frames(2.0f);
    ASSERT_TRUE(ads.IsAdReady(services::AdFormat::AppOpen, unit));

    const auto* define = Varnholt::Tables::Instance()->GetTable<Varnholt::Define>();
    root.UserData().CurMode->GetStageData().StageIdx =
        define->GetData(std::string("appopen_ad_first_stage"))->value();
    if (bought) {
      root.UserData().BuyInappIds.push_back("whisker_gems_small");
    }
    root.OnApplicationPause(true);
    root.OnApplicationPause(false);
    // A shown ad is no longer waiting to be shown.
    EXPECT_EQ(ads.IsAdReady(services::AdFormat::AppOpen, unit), bought);
  }
}

// The ad service's results reach the game through the root's main-thread queue: whatever
// thread hands them over, they run on the main thread, in the order they were handed over.
TEST(GameRootMainThread, ResultsFromAnotherThreadRunOnTheMainThreadInOrder) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  ASSERT_NE(root.MainThreadDispatcher.Get(), nullptr);
  EXPECT_EQ(root.MainThreadDispatcher->Owner().GetComponent<GameRoot>(), &root);
  const auto& post = root.PluginSystem().Hooks().postToMain;
  ASSERT_TRUE(post);

  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> order;
  bool onMain = true;
  std::thread worker([&] {
    for (int step = 1; step <= 3; ++step) {
      post([&order, &onMain, mainThread, step] {
        onMain = onMain && std::this_thread::get_id() == mainThread;
        order.push_back(step);
      });
    }
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  boot.Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(onMain);
}

}  // namespace
