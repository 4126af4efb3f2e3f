/*
 * Builds a small UI world for each test and takes it down afterwards. The row helpers fill
 * in-memory tables. The constructor points the static hooks of the UI classes at lambdas that
 * either read a member, such as the language or stage, or append to a recording list, then makes
 * sure the configuration is loaded and adds a canvas. A test changes a member or drives the UI,
 * advances time with Frames, and reads the lists. The hooks capture the test object, so the
 * destructor has to clear them.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/localize.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/table_builder.h"
#include "masterdata/tables.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/ui_color.h"
#include "ui/framework/components/ui_sound.h"

namespace uitest {

// Length in seconds of one simulated tick at 60 frames per second; 60 ticks make about one second.
inline constexpr float kFrame = 1.0f / 60.0f;

inline Varnholt::LocalizeData TextRow(std::string key, std::string en, std::string ko) {
  Varnholt::LocalizeData row;
  row.idx(std::move(key));
  row.en(std::move(en));
  row.ko(std::move(ko));
  return row;
}

// Names are derived from the number: StageRow(3, 2) gives "str_stage_3" and "Stage_Icon_3" in
// region 2. They must match the Localize keys added in the constructor and the sprite names in
// EnsureTestConfig, so a new stage needs an entry in both.
inline Varnholt::StageSetData StageRow(int stage, int region) {
  Varnholt::StageSetData row;
  row.stage(stage);
  row.region(region);
  row.stage_name("str_stage_" + std::to_string(stage));
  row.stage_icon("Stage_Icon_" + std::to_string(stage));
  return row;
}

// Follows the same naming rule as StageRow: region 2 gives "str_region_2" and "Region_2".
inline Varnholt::RegionData RegionRow(int region) {
  Varnholt::RegionData row;
  row.region(region);
  row.region_name("str_region_" + std::to_string(region));
  row.region_icon("Region_" + std::to_string(region));
  return row;
}

// Adds nothing to Component; it exists because a routine is started on a component, and the config
// load is a routine.
class HostComponent : public engine::Component {};

// The one configuration asset of the test program, with the colours and sprites these tests
// name. Loaded once through the data-asset path, as the game loads it.
inline void EnsureTestConfig(engine::Runtime& runtime) {
  // The configuration is shared by the whole process while the runtime belongs to one test, so
  // later tests return here and reuse what the first one loaded.
  if (Config::IsCreate()) {
    return;
  }
  runtime.GetAssets().RegisterDataAsset<Config>("Config", [] {
    auto config = std::make_shared<Config>();
    config->_textColorDefines = {{"text_red", {1.0f, 0.0f, 0.0f, 1.0f}},
                                 {"text_white", {1.0f, 1.0f, 1.0f, 1.0f}},
                                 {"text_gold", {1.0f, 0.8f, 0.2f, 1.0f}}};
    config->_imageColorDefines = {{"img_main", {0.0f, 0.0f, 1.0f, 1.0f}},
                                  {"img_theme_1", {1.0f, 0.0f, 0.0f, 1.0f}},
                                  {"img_theme_3", {0.0f, 1.0f, 0.0f, 1.0f}}};
    auto renovate = std::make_shared<SpriteAtlas>();
    renovate->name = "Renovate";
    // These are the icon names that StageRow and RegionRow produce for stages 1 to 3 and regions 1
    // and 2.
    renovate->spriteNames = {"Stage_Icon_1", "Stage_Icon_2", "Stage_Icon_3", "Region_1",
                             "Region_2"};
    config->RenovateAtlas = renovate;
    auto shop = std::make_shared<SpriteAtlas>();
    shop->name = "Shop";
    // Matches the icon of the single ShopPackage row.
    shop->spriteNames = {"Shop_Package_1"};
    config->DynamicShopAtlas = shop;
    auto dynamic = std::make_shared<SpriteAtlas>();
    dynamic->name = "Dynamic";
    dynamic->spriteNames = {"Item_Key_Silver"};
    config->DynamicAtlas = dynamic;
    return config;
  });
  auto& host = runtime.CreateObject("ConfigLoader").AddComponent<HostComponent>();
  engine::RoutineHandle loading = host.StartRoutine(Config::Create());
  // The load advances only while the runtime ticks. The cap ends the wait after 20 ticks, a third
  // of a simulated second, even if the routine is still running.
  for (int frame = 0; frame < 20 && loading.IsRunning(); ++frame) {
    runtime.Tick(kFrame);
  }
}

// A 720 × 1280 runtime with an overlay canvas, the test master data, and the sound, colour
// and reward hooks recorded.
class UiFrameworkTest : public ::testing::Test {
 protected:
  UiFrameworkTest() {
    engine::Input::Reset();
    tables = std::make_unique<Varnholt::Tables>();
    Varnholt::testing::AddRows<Varnholt::Localize>(
        *tables,
        {TextRow("str_error", "Something went wrong", "오류"), TextRow("str_confirm", "OK", "확인"),
         TextRow("str_stage_1", "Fish Stand", "생선 가게"),
         TextRow("str_stage_2", "Noodle Bar", "국수집"),
         TextRow("str_stage_3", "Harbour Grill", "항구 그릴"),
         TextRow("str_region_1", "Old Town", "구시가지"),
         TextRow("str_region_2", "Harbour", "항구")});
    Varnholt::testing::AddRows<Varnholt::StageSet>(
        *tables, {StageRow(1, 1), StageRow(2, 1), StageRow(3, 2)});
    Varnholt::testing::AddRows<Varnholt::Region>(*tables, {RegionRow(1), RegionRow(2)});
    Varnholt::ShopPackageData package;
    package.idx(1);
    package.icon("Shop_Package_1");
    Varnholt::testing::AddRows<Varnholt::ShopPackage>(*tables, {package});
    // Lookups are built once all rows are in, and an empty result is expected; rows added later
    // would not be part of this build.
    EXPECT_TRUE(tables->BuildLookups().empty());
    UiTables::SetSource([this] { return tables.get(); });
    Varnholt::LocalizeExtention::SetLanguageSource([this] { return language; });

    UiSoundHooks sound;
    sound.playSound = [this](const std::string& key) { sounds.push_back(key); };
    // The flag is folded into the entry, so a call with key "a" and remember set is recorded as
    // "a+remember".
    sound.playBgm = [this](const std::string& key, bool remember) {
      music.push_back(key + (remember ? "+remember" : ""));
    };
    // Goes into the same list as playBgm, which keeps the order between starting music and
    // recovering it.
    sound.recoveryBgm = [this] { music.push_back("<recovery>"); };
    UiSound::SetHooks(std::move(sound));

    UiColorHooks colour;
    // Both values are read at the time of the call, so a test can change gameType or eventTheme
    // midway.
    colour.curGameType = [this] { return gameType; };
    colour.curOpenedEventTheme = [this] { return eventTheme; };
    UiColors::SetHooks(std::move(colour));

    UiRewardHooks reward;
    // Answers for any pair without a table: type 2 and idx 5 give the sprite "Reward_2_5" in atlas
    // "Dynamic".
    reward.rewardIcon = [](int type, int idx) {
      return std::optional<SpriteRef>(
          SpriteRef{"Dynamic", "Reward_" + std::to_string(type) + "_" + std::to_string(idx)});
    };
    reward.syncHUDCurrency = [this](int id) { syncs.push_back({id, runtime.GetTime().time}); };
    UiReward::SetHooks(std::move(reward));

    LoadingHooks loading;
    loading.currentStageIndex = [this] { return stage; };
    Loading::SetHooks(std::move(loading));

    // In the first test of a process this may tick the runtime, so its clock can start later than
    // in other tests. Compare recorded sync times with each other, not with zero.
    EnsureTestConfig(runtime);
    canvasObject = &runtime.CreateObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
  }

  // Runs before the members are destroyed, so no hook is left pointing at a dead list or table
  // while the runtime goes down. Localizelist is static too and would carry entries into the next
  // test.
  ~UiFrameworkTest() override {
    UiTables::SetSource(nullptr);
    Varnholt::LocalizeExtention::SetLanguageSource(nullptr);
    UiSound::SetHooks({});
    UiColors::SetHooks({});
    UiReward::SetHooks({});
    Loading::SetHooks({});
    LocalizeString::Localizelist.clear();
  }

  // A UI object under the canvas.
  engine::SceneObject& MakeUi(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& object = (parent != nullptr ? *parent : *canvasObject).CreateChild(name);
    engine::EnsureRectTransform(object);
    return object;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      runtime.Tick(kFrame);
    }
  }

  struct Sync {
    int currencyId;
    double time;
  };

  // Declared first because ui is constructed from it; members are destroyed in reverse, so the
  // runtime also outlives ui.
  engine::Runtime runtime;
  engine::UiSystem ui{runtime, {720.0f, 1280.0f}};
  std::unique_ptr<Varnholt::Tables> tables;
  Config::Language language = Config::Language::en;
  int gameType = UiColors::kGameTypeMain;
  int eventTheme = 0;
  int stage = 1;
  std::vector<std::string> sounds;
  std::vector<std::string> music;
  std::vector<Sync> syncs;
  engine::SceneObject* canvasObject = nullptr;
};

}  // namespace uitest
