/*
 * Starts the game through RootBoot under different versions, locales, memory sizes and data
 * folders, and checks how far the start gets and what state it leaves. GameRoot::Load begins the
 * start and frames carry it on until LoadComplete turns true, a forced update holds it, or
 * StartError names what went wrong. Results are then read from the root's user data and play mode,
 * the analytics events and the files in the run's folder. Further tests use a started root to
 * change modes, pass deep links and add a second root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/sound/sound_player.h"
#include "engine/ui/canvas.h"
#include "masterdata/define.h"
#include "masterdata/table_builder.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "systems/shop_system.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/framework/ui_system.h"

namespace {

using game_root_testing::RootBoot;

// appVersion to deviceMemoryMb set up the run, and the fields after them are what it must lead to.
// The row stopped by a forced update expects no events, and Korean in spite of its English locale:
// the start is held before the device's locale is applied.
struct StartCase {
  const char* name;
  std::string appVersion;
  std::optional<std::string> locale;
  std::string remoteConfig;
  int deviceMemoryMb;
  bool loadComplete;
  std::vector<std::string> events;
  Config::Language language;
  bool slowGraphic;
  bool updateMessage;
};

const StartCase kStartCases[] = {
    {"fresh_install_english",
     "1.0.0",
     "en",
     "",
     4096,
     true,
     {"install", "launch"},
     Config::Language::en,
     false,
     false},
    {"brazilian_portuguese",
     "1.0.0",
     "pt-BR",
     "",
     4096,
     true,
     {"install", "launch"},
     Config::Language::ptbr,
     false,
     false},
    {"other_portuguese_falls_back_to_english",
     "1.0.0",
     "pt-PT",
     "",
     4096,
     true,
     {"install", "launch"},
     Config::Language::en,
     false,
     false},
    {"japanese",
     "1.0.0",
     "ja",
     "",
     4096,
     true,
     {"install", "launch"},
     Config::Language::ja,
     false,
     false},
    {"low_memory_forces_slow_graphics",
     "1.0.0",
     "en",
     "",
     2000,
     true,
     {"install", "launch"},
     Config::Language::en,
     true,
     false},
    {"force_update_stops_the_start",
     "2.3.10",
     "en",
     R"({"force_update_version": 11})",
     4096,
     false,
     {},
     Config::Language::ko,
     false,
     true},
    {"same_version_number_is_not_forced",
     "2.3.11",
     "en",
     R"({"force_update_version": 11})",
     4096,
     true,
     {"install", "launch"},
     Config::Language::en,
     false,
     false},
    {"version_without_number_is_never_forced",
     "2.3.beta",
     "en",
     R"({"force_update_version": 11})",
     4096,
     true,
     {"install", "launch"},
     Config::Language::en,
     false,
     false},
};

class GameRootStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(GameRootStart, BootsAPlayerFromAnEmptyDataFolder) {
  const StartCase& c = GetParam();
  RootBoot::Options options;
  options.appVersion = c.appVersion;
  options.locale = c.locale;
  options.remoteConfigJson = c.remoteConfig;
  options.deviceMemoryMb = c.deviceMemoryMb;
  RootBoot boot(options);

  std::vector<GameRoot::MessageRequest> messages;
  GameRoot::Load();
  // Runs the start by hand instead of through Boot(), so that the message hook can be put in place
  // as soon as the root exists. A start held by a forced update never completes, so that row uses
  // all 600 frames, which also gives a repeated message time to show up in the count.
  for (int frame = 0; frame < 600 && !GameRoot::LoadComplete(); ++frame) {
    boot.Frame();
    if (GameRoot::IsInit() && !boot.Root().screens.openMessage) {
      boot.Root().screens.openMessage = [&messages](const GameRoot::MessageRequest& request) {
        messages.push_back(request);
      };
    }
  }

  EXPECT_EQ(GameRoot::LoadComplete(), c.loadComplete);
  EXPECT_FALSE(GameRoot::StartError().has_value());
  EXPECT_EQ(boot.EventNames(), c.events);
  GameRoot& root = boot.Root();
  EXPECT_EQ(root.UserData().Language, c.language);
  EXPECT_EQ(root.UserData().SlowGraphic, c.slowGraphic);
  // cacheMode must be on strictly above kLowMemoryMb, so a device with exactly that amount counts
  // as low.
  EXPECT_EQ(root.UISystem().cacheMode, c.deviceMemoryMb > GameRoot::kLowMemoryMb);
  if (c.updateMessage) {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].titleKey, "str_title_update");
    EXPECT_EQ(messages[0].messageKey, "str_context_update");
    EXPECT_EQ(messages[0].buttonKey, "str_button_update");
    EXPECT_EQ(messages[0].sortingOrder, 30001);
    EXPECT_FALSE(messages[0].clickHide);
    EXPECT_EQ(root.CurGameType, GameType::None);
  } else {
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(root.CurGameType, GameType::Main);
    const StageData& stage = root.UserData().CurMode->GetStageData();
    EXPECT_EQ(stage.StageIdx, 1);
    // The slow graphics mode also lowers the frame rate.
    EXPECT_EQ(boot.runtime.TargetFrameRate(), c.slowGraphic ? 30 : 60);
    // The cheat panel goes with the data load.
    EXPECT_EQ(root.CheatWindow.Get(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GameRootStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GameRootStart, ANoAdsRewardReachesTheShopAndTheBoost) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  root.UserData().SetReward(static_cast<int>(Config::RewardType::NoAds), 0, engine::BigInteger(1),
                            false);
  EXPECT_TRUE(root.ShopSystem().NoAds);
  EXPECT_GT(root.UserData().BoostEndTime.Ticks(), TimeSystem::GetCurTime().Ticks());
}

TEST(GameRootStart, ReturningPlayerSendsOnlyLaunch) {
  // keep outlives the first boot and carries its save over to the second one, which has a data
  // folder of its own. The first root is gone before the second starts, so stage 2 has to come
  // back from the files.
  engine::testing::TempFolder keep;
  {
    RootBoot first;
    ASSERT_TRUE(first.Boot());
    first.Root().UserData().CurMode->GetStageData().StageIdx = 2;
    first.Root().UserData().Save(true);
    std::filesystem::copy(first.data.Path(), keep.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  RootBoot::Options options;
  RootBoot second(options);
  std::filesystem::copy(
      keep.Path(), second.data.Path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // The copy brings the first run's log along, with its install and launch events; if it stayed,
  // EventNames would list those too.
  std::filesystem::remove(second.data.Path() / "analytics.jsonl");
  ASSERT_TRUE(second.Boot());
  EXPECT_EQ(second.EventNames(), std::vector<std::string>{"launch"});
  EXPECT_EQ(second.Root().UserData().CurMode->GetStageData().StageIdx, 2);
}

// withSound decides how far the start gets: without the sound folder it stops at SoundPlayer, with
// only that folder it gets past the sound list and stops at Tables. missing is the text the start
// error must contain.
struct BrokenAssetCase {
  const char* name;
  bool withSound;
  const char* missing;
};

const BrokenAssetCase kBrokenAssets[] = {
    {"no_sound_list", false, "SoundPlayer"},
    {"no_tables", true, "Tables"},
};

class GameRootBrokenAsset : public ::testing::TestWithParam<BrokenAssetCase> {};

TEST_P(GameRootBrokenAsset, StopsTheStartNamingTheAsset) {
  const BrokenAssetCase& c = GetParam();
  // Data assets are loaded once per process: only a process that has not loaded them can tell.
  if (SoundPlayer::IsCreate() || Varnholt::Tables::IsCreate()) {
    GTEST_SKIP() << "data assets already loaded in this process";
  }
  engine::testing::TempFolder assets;
  if (c.withSound) {
    std::filesystem::copy(game_root_testing::ShippedAssets() / "sound", assets.Path() / "sound",
                          std::filesystem::copy_options::recursive);
  }
  RootBoot::Options options;
  options.assetRoot = assets.Path();
  RootBoot boot(options);

  EXPECT_FALSE(boot.Boot());
  ASSERT_TRUE(GameRoot::StartError().has_value());
  EXPECT_NE(GameRoot::StartError()->find(c.missing), std::string::npos) << *GameRoot::StartError();
  // A stopped start leaves the frame work off: no events, no play mode.
  boot.Frame(2.0f);
  EXPECT_TRUE(boot.EventNames().empty());
  EXPECT_EQ(boot.Root().CurGameType, GameType::None);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameRootBrokenAsset, ::testing::ValuesIn(kBrokenAssets),
                         [](const auto& param) { return std::string(param.param.name); });

struct VersionCase {
  const char* version;
  std::optional<int> required;
  bool forced;
};

TEST(GameRootForceUpdate, ComparesTheLastVersionPart) {
  // An update is forced when the last dotted part is a number below the required one: 27 against
  // 28 is forced, 27 against 27 isn't. With no dot the whole text is that part, so 10 against 11
  // is forced. The sign counts, so -5 against 0 is forced too. "beta", an empty last part and an
  // empty version give no number and are never forced, and neither is a table without the
  // requirement row.
  const VersionCase cases[] = {
      {"1.0.27", 28, true}, {"1.0.27", 27, false},
      {"2.3.10", 11, true}, {"2.3.beta", 11, false},
      {"2.3.", 11, false},  {"", 11, false},
      {"10", 11, true},     {"1.0.27", std::nullopt, false},
      {"1.0.-5", 0, true},
  };
  for (const VersionCase& c : cases) {
    Varnholt::Tables tables;
    // The tip_value row is there in each case, so the nullopt case tests a Define table that lacks
    // just the update row, not an empty one.
    std::vector<Varnholt::DefineData> rows = {Varnholt::testing::DefineRow("tip_value", 5)};
    if (c.required) {
      rows.push_back(Varnholt::testing::DefineRow("force_update_version", *c.required));
    }
    Varnholt::testing::AddRows<Varnholt::Define>(tables, rows);
    ASSERT_TRUE(tables.BuildLookups().empty());
    EXPECT_EQ(GameRoot::ForceUpdateByAppVersion(c.version, tables.GetTable<Varnholt::Define>()),
              c.forced)
        << c.version;
  }
}

TEST(GameRootModes, ChangeGameTypeSkipsTheRunningModeUnlessForced) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();
  ASSERT_EQ(root.CurGameType, GameType::Main);

  // Counts completed entries; the last argument of ChangeGameType is the force flag. Asking for
  // the running mode without force must leave the count at 0, with force it goes to 1, and the
  // change to None is expected to leave it at 1.
  int entered = 0;
  root.ChangeGameType(
      GameType::Main, false, [&entered] { ++entered; }, false);
  EXPECT_EQ(entered, 0);
  root.ChangeGameType(
      GameType::Main, false, [&entered] { ++entered; }, true);
  // The entry completes once its scene has loaded, after the boot's own load.
  for (int frame = 0; frame < 5 && entered == 0; ++frame) {
    boot.Frame();
  }
  EXPECT_EQ(entered, 1);
  root.ChangeGameType(
      GameType::None, false, [&entered] { ++entered; }, false);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(root.CurGameType, GameType::None);
  root.InitGameType();
  EXPECT_EQ(root.CurGameType, GameType::None);
}

TEST(GameRootModes, DeepLinkNeedsAQueryPart) {
  const std::pair<const char*, bool> cases[] = {
      {"whiskerbistro://open?campaign=spring", true},
      {"whiskerbistro://open?", true},
      {"whiskerbistro://open", false},
      {"", false},
  };
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  for (const auto& [url, raised] : cases) {
    // Cleared for each link, so that a true left by an earlier one can't pass for this one's
    // result. The question mark alone is enough, as the second case shows.
    boot.Root().EventDeepLink = false;
    boot.Root().OnDeepLinkActivated(url);
    EXPECT_EQ(boot.Root().EventDeepLink, raised) << url;
  }
}

TEST(GameRootModes, SecondLoadKeepsTheOneRoot) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot* first = &boot.Root();
  GameRoot::Load();
  for (int frame = 0; frame < 10; ++frame) {
    boot.Frame();
  }
  EXPECT_EQ(&boot.Root(), first);
  EXPECT_TRUE(GameRoot::IsInit());
}

}  // namespace

namespace {

TEST(GameRootModes, RootPlacedInASceneGivesWayToTheRealOne) {
  game_root_testing::RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot* real = &boot.Root();
  engine::SceneObject& placed = boot.runtime.CreateObject("PlacedRoot");
  placed.AddComponent<GameRoot>();
  // The handle is taken while the object is alive and reads null once it is gone, which a plain
  // reference couldn't tell. The placed root must take its whole object with it, not just its
  // component.
  const engine::Handle<engine::SceneObject> placedHandle = placed.GetHandle();
  for (int frame = 0; frame < 5; ++frame) {
    boot.Frame();
  }
  EXPECT_EQ(placedHandle.Get(), nullptr);
  EXPECT_EQ(&boot.Root(), real);
  // The real root still reaches its services: going to the background writes the save and
  // schedules the offline reminder.
  std::filesystem::remove(boot.data.Path() / "notifications.json");
  real->OnApplicationPause(true);
  EXPECT_TRUE(std::filesystem::exists(boot.data.Path() / "Master.dat"));
  // The file was deleted just before the pause, so finding it again shows that this pause wrote
  // it.
  EXPECT_TRUE(std::filesystem::exists(boot.data.Path() / "notifications.json"));
}

}  // namespace

namespace {

TEST(GameRootStart, UpdatePromptIsTheMessagePopupAboveEverything) {
  game_root_testing::RootBoot::Options options;
  options.appVersion = "2.3.10";
  options.remoteConfigJson = R"({"force_update_version": 11})";
  game_root_testing::RootBoot boot(options);
  ASSERT_FALSE(boot.Boot());
  // openMessage isn't replaced by the test here, so the real popup opens; these frames give it
  // time to load and show after Boot() has given up.
  for (int frame = 0; frame < 30; ++frame) {
    boot.Frame();
  }
  PopupMessage* popup = boot.Root().UISystem().GetUI<PopupMessage>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_FALSE(popup->ClickHide);
  ASSERT_NE(popup->GetCanvas(), nullptr);
  EXPECT_EQ(popup->GetCanvas()->SortingOrder(), GameRoot::kForceUpdateSortingOrder);
  // Its button leads to the store, and the popup stays.
  popup->OnClickYes();
  EXPECT_TRUE(popup->IsOpen());
  // Pressing the button must not let the held start go on.
  EXPECT_FALSE(GameRoot::LoadComplete());
}

}  // namespace
