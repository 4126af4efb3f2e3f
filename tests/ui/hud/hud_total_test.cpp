/*
 * Runs the complete play HUD in the booted game, from the widgets a stage shows to the picture it
 * draws. A test usually prepares user data, starts play, which builds the HUD from that data, then
 * changes a property and reads the bound widget without waiting for a frame; slides do need
 * frames. The HUD lives and dies with its floor, so leaving play releases it and a later start
 * builds a new one. The screenshot cases draw the HUD offscreen and compare pixels with a plain
 * floor colour, using the elements' canvas rectangles to find them.
 */
#include "ui/hud/hud_total.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/boost_token_data.h"
#include "playerdata/records/event_data.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/records/main_food_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_mode.h"
#include "support/screen_picture.h"
#include "systems/ad_supply_system.h"
#include "systems/boost_system.h"
#include "systems/event_system.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_fixture.h"
#include "ui/hud/hud_layout.h"
#include "ui/screens/progress/tooltip_upgrade.h"
#include "ui/screens/stage/item_upgrades.h"

namespace {

using hud_testing::HudTotalTest;

TEST_F(HudTotalTest, WhatTheHudShowsDependsOnTheStage) {
  struct Case {
    int stage;
    bool settingsAndGems;
    bool nextChapter;
  };
  // The cases stand on both sides of each change: settings and gems arrive with stage 2, and the
  // next-chapter button takes the place of the next-stage button on 7, 14 and 21, the multiples of
  // seven.
  const Case cases[] = {{1, false, false}, {2, true, false}, {6, true, false}, {7, true, true},
                        {8, true, false},  {14, true, true}, {21, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    HUDTotal* hud = StartPlay(c.stage);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(Shown(hud));
    EXPECT_EQ(Shown(hud->MenuBtn.Get()), c.settingsAndGems);
    EXPECT_EQ(hud->CashObj->ActiveInHierarchy(), c.settingsAndGems);
    EXPECT_EQ(Shown(hud->NextChapterBtn.Get()), c.nextChapter);
    EXPECT_EQ(Shown(hud->NextStageBtn.Get()), !c.nextChapter);
    EXPECT_FALSE(Shown(hud->CheatBtn.Get()));
    // The floor has to go before the next case, so that each stage builds its own HUD. The hud
    // pointer must not be used after this.
    LeavePlay();
    EXPECT_EQ(boot.Root().UISystem().GetUI<HUDTotal>(), nullptr);
  }
}

TEST_F(HudTotalTest, CountersShowTheDisplayCopies) {
  // Set before play starts, so the counter has to pick the balance up while the HUD is being
  // built.
  SetMoney(200);
  HUDTotal* hud = StartPlay(2);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->MoneyText->String(), "200");
  const int money = static_cast<int>(Config::CurrencyID::Money);
  const int cash = static_cast<int>(Config::CurrencyID::Cash);
  const int currency = static_cast<int>(Config::RewardType::Currency);

  // Credited with its HUD refresh on: the counter moves at once.
  ASSERT_TRUE(User().SetReward(currency, money, engine::BigInteger(300), true));
  EXPECT_EQ(hud->MoneyText->String(), "500");

  // Credited for a flight: the balance moves, the counter waits for the icon to land.
  ASSERT_TRUE(User().SetReward(currency, money, engine::BigInteger(300), false));
  ASSERT_TRUE(User().SetReward(currency, cash, engine::BigInteger(5), false));
  // The balance is 500 + 300 = 800 by now, while the counter still shows the 500 of its display
  // copy.
  EXPECT_EQ(hud->MoneyText->String(), "500");
  // Five gems are waiting for their own sync. The text is kept here to show that syncing the money
  // leaves the gem counter alone.
  const std::string gemsBefore = hud->CashText->String();
  UiReward::SyncHUDCurrency(money);  // what a landing money flight does
  EXPECT_EQ(hud->MoneyText->String(), "800");
  EXPECT_EQ(hud->CashText->String(), gemsBefore);
  UiReward::SyncHUDCurrency(cash);
  EXPECT_EQ(hud->CashText->String(), std::to_string(User().Cash.Value()));

  // Spending shows at once.
  ASSERT_TRUE(User().SetReward(currency, money, engine::BigInteger(-750), true));
  // A negative reward spends: 800 - 750 = 50, shown without a separate sync because the refresh
  // argument is true.
  EXPECT_EQ(hud->MoneyText->String(), "50");
}

TEST_F(HudTotalTest, ProgressCountsLevelsAndNeverDividesByZero) {
  const auto* row = Varnholt::Tables::Instance()->GetTable<Varnholt::StageSet>()->GetData(3);
  ASSERT_NE(row, nullptr);
  const int maxLevel = row->machine_max_lv();
  // The third machine below starts one level under the maximum, which must still be a level of at
  // least 1.
  ASSERT_GT(maxLevel, 1);
  // Emptied before play starts, so that the HUD is built with zero levels out of zero.
  Stage().SlotState = {};
  HUDTotal* empty = StartPlay(3);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Progress->Value(), 0.0f);  // no machine: empty, not NaN
  LeavePlay();

  std::shared_ptr<SlotData> slots[3];
  for (int i = 0; i < 3; ++i) {
    // Two machines are at the maximum and one is a level short. With a maximum of 10 that would be
    // 10 + 10 + 9 = 29 of 30.
    slots[i] = std::make_shared<SlotData>(i + 1, 1, i < 2 ? maxLevel : maxLevel - 1, 1.0f, 1);
    Stage().SlotState.Add(i + 1, slots[i]);
  }
  HUDTotal* hud = StartPlay(3);
  ASSERT_NE(hud, nullptr);
  EXPECT_FLOAT_EQ(hud->Progress->Value(),
                  static_cast<float>(3 * maxLevel - 1) / static_cast<float>(3 * maxLevel));
  // The test shares the slot with the stage data, so raising its level here reaches the bar
  // directly and fills it.
  slots[2]->LevelProperty.Set(maxLevel);
  EXPECT_FLOAT_EQ(hud->Progress->Value(), 1.0f);

  EXPECT_FLOAT_EQ(HUDTotal::ProgressValue(0, 0), 0.0f);
  // A maximum of zero gives an empty bar whatever the level sum is, so the division is not
  // reached.
  EXPECT_FLOAT_EQ(HUDTotal::ProgressValue(5, 0), 0.0f);
}

// A subscription that outlived the HUD would run on a released object as soon as its source
// changed. The test therefore keeps the sources alive, releases the HUD and then changes them one
// after another.
TEST_F(HudTotalTest, AReleasedHudIsNeverCalled) {
  auto slot = std::make_shared<SlotData>(1, 1, 1, 1.0f, 1);
  Stage().SlotState = {};
  Stage().SlotState.Add(1, slot);
  // A handle and not a plain pointer, because it turns false once the object is released and can
  // still be asked afterwards.
  engine::Handle<HUDTotal> hud(StartPlay(2));
  ASSERT_TRUE(hud);
  LeavePlay();
  EXPECT_FALSE(hud);  // released with the floor
  // Everything the HUD listened to changes after it has gone.
  SetMoney(12345);
  User().Cash.Set(77);
  slot->LevelProperty.Set(5);
  UiReward::SyncHUDCurrency(-1);
  GameRoot& root = boot.Root();
  // Inverted instead of set to a fixed value, so that the flag really changes whatever it was
  // before.
  root.BoostSystem().IsBoost.Set(!root.BoostSystem().IsBoost.Value());
  root.BoostSystem().RemainBoostTime.Set(77);
  root.BoostSystem().BoostIncreamentValue.Set(7.0f);
  root.BoostSystem().multiRevenue.Set(2);
  root.AdSupplySystem().AdSupplyProperty.Set(AdSupplySystem::Status::Show);
  User().CurMode->GetMainFoodData().SelectFoodProperty.Set(2);
  User().HelperData.InviteHelperProperty.Set(4);
  root.EventSystem().EventTimeProperty.Set(1234);
  root.EventSystem().CurOpenedEventIdx.Set(-1);
  User().userEventData.MissionOrderProperty.Set(3);
  User().CurMode->UpdatedData().Add(99);
  for (int frame = 0; frame < 30; ++frame) {
    boot.Frame();  // a slide of the bubble would be running now
  }
  // A fresh stage builds a fresh HUD that shows the new values.
  HUDTotal* next = StartPlay(2);
  ASSERT_NE(next, nullptr);
  // The gem count set while no HUD existed is not lost: the new HUD reads 77 from the user data
  // when it is built.
  EXPECT_EQ(next->CashText->String(), "77");
}

TEST_F(HudTotalTest, SlidesOutAndBackOnScreenActions) {
  HUDTotal* hud = StartPlay(2);
  ASSERT_NE(hud, nullptr);
  auto* top = hud->TopRoot->GetComponent<engine::RectTransform>();
  // The resting place is read from the layout, so the test holds for whatever height the top group
  // is given.
  const float home = top->AnchoredPosition().y;
  hud->ScreenAction(false);
  for (int frame = 0; frame < 60; ++frame) {
    boot.Frame();
  }
  EXPECT_FALSE(hud->slide.appear);
  EXPECT_GT(top->AnchoredPosition().y, home + 100.0f);  // out of view, and it stays there
  // Every part of both groups is out of view, the widgets standing high on the sides too.
  for (const engine::SceneObject* part :
       {hud->MissionRoot.Get(), hud->SeasonalRoot.Get(), hud->HelperObj.Get(),
        hud->HitMenuObj.Get(), hud->AdSupplyObj.Get(), hud->TokenObjs.back().Object.Get()}) {
    // Canvas y grows upwards from 0 to 1280. A part is out of view when its lower edge is above
    // 1280 or its upper edge is below 0; one that still reaches in by a little fails both.
    const engine::Rect r = part->GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_TRUE(r.y > 1280.0f || r.YMax() < 0.0f) << part->Name();
  }
  hud->ScreenAction(true);
  for (int frame = 0; frame < 60; ++frame) {
    boot.Frame();
  }
  EXPECT_TRUE(hud->slide.appear);
  // The return must end exactly at the resting place, since an error left by each slide would add
  // up over repeated ones.
  EXPECT_FLOAT_EQ(top->AnchoredPosition().y, home);
  hud->ScreenTopOn(true);
  EXPECT_TRUE(hud->IsScreenTopOn());
  hud->ScreenTopOn(false);
  EXPECT_FALSE(hud->IsScreenTopOn());
}

// The HUD over a plain floor colour, written to the build folder and read back.
struct ShotCase {
  const char* name;
  int stage;
  // Chooses between entering the event and starting play on the stage; the event case carries
  // stage 0, which is not used to start anything.
  bool event;
};

class HudScreenshotTest : public HudTotalTest, public ::testing::WithParamInterface<ShotCase> {
 protected:
  // The app owns the UI system of a running game from its first frame; the test stands in.
  engine::UiSystem ui{boot.runtime, {720.0f, 1280.0f}};
};

TEST_P(HudScreenshotTest, CountersAndButtonsAreWhereTheLayoutPutsThem) {
  const ShotCase& shot = GetParam();
  HUDTotal* hud = nullptr;
  if (shot.event) {
    // The mission chips' colours, as the game's configuration would register them.
    Config* config = Config::Instance();
    // The colours take effect through Load, and both steps come before the event is entered, so
    // the mission strip finds them when it is built.
    config->_imageColorDefines = {{"Event_Mission_Now", engine::Color::FromBytes(242, 140, 56)},
                                  {"Event_Mission_On", engine::Color::FromBytes(108, 191, 91)},
                                  {"Event_Mission_Empty", engine::Color::FromBytes(201, 209, 218)}};
    ASSERT_TRUE(config->Load());
    hud = EnterEvent();
    ASSERT_NE(hud, nullptr);
    SetMoney(86400);
    User().userEventData.MissionOrderProperty.Set(3);
    // The clock is in seconds: 2 * 86400 + 5 * 3600 = 190800, which is two days and five hours.
    boot.Root().EventSystem().EventTimeProperty.Set(2 * 86400 + 5 * 3600);
  } else {
    // On stage 2 the money reaches the first stage upgrade, which the tooltip then offers.
    SetMoney(shot.stage == 1 ? 1250 : shot.stage == 2 ? 5000 : 48200000);
    hud = StartPlay(shot.stage);
    ASSERT_NE(hud, nullptr);
    // The first stage is pictured bare. Later ones get a running boost, machine levels, an ad
    // reward and an event clock, so that more widgets have something to show.
    if (shot.stage > 1) {
      boot.Root().BoostSystem().AddTookenEndTime(1);
      int level = 1;
      for (auto& [machine, slot] : Stage().SlotState) {
        static_cast<void>(machine);
        // Each machine gets another level, 40, 80, 120 and so on, instead of all having the same.
        slot->LevelProperty.Set(level * 40);
        ++level;
      }
      AdSupplySystem& supply = boot.Root().AdSupplySystem();
      // The reward is stored before the status changes, because the HUD reacts to the status at
      // once and would otherwise show the widget with the earlier reward.
      supply.AdSupplyReward =
          Config::RewardItemData(static_cast<int>(Config::RewardType::Currency),
                                 static_cast<int>(Config::CurrencyID::Cash), engine::BigInteger(5));
      supply.AdSupplyProperty.Set(AdSupplySystem::Status::Show);
      boot.Root().EventSystem().EventTimeProperty.Set(3 * 86400 + 7 * 3600);
    }
  }
  // Long enough for the welcome toast of a new event stage to have gone again.
  for (int frame = 0; frame < (shot.event ? 420 : 60); ++frame) {
    boot.Frame();
  }
  engine::SdlRendererOptions options;
  options.offscreen = true;
  // The picture has the size of the canvas, 720 by 1280, so one canvas unit is one pixel. The
  // boxes computed below rely on that.
  options.size = {720, 1280};
  options.artFolder = (game_root_testing::ShippedAssets() / "art").string();
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  ASSERT_TRUE(renderer) << status.error();
  engine::DrawList list;
  // The list is taken after the frames above, so it holds the HUD as it stands then; later changes
  // would not reach the picture.
  engine::EmitDrawList(ui, list);
  const std::string path = screentest::ShotPath(std::string("hud_") + shot.name);
  const engine::Color floor = engine::Color::FromBytes(140, 184, 158);
  // The request has to come before the frame it captures, and the file is opened only after
  // EndFrame has succeeded.
  ASSERT_TRUE(renderer->RequestScreenshot(path));
  renderer->BeginFrame(floor);
  renderer->Submit(list);
  ASSERT_TRUE(renderer->EndFrame());
  const screentest::Picture picture(path);
  ASSERT_TRUE(picture.Loaded());

  // A box of the picture (y down) around an element's canvas rectangle (y up).
  auto inked = [&](const engine::SceneObject& part) {
    const engine::Rect r = part.GetComponent<engine::RectTransform>()->CanvasRect();
    // Turns the upper edge over: an element at y 1200 with height 60 reaches up to 1260, so its
    // box starts at 1280 - 1260 = 20 and ends at 80.
    const int top = 1280 - static_cast<int>(r.y + r.height);
    return picture.CountOtherThan(floor, static_cast<int>(r.x), top,
                                  static_cast<int>(r.x + r.width),
                                  top + static_cast<int>(r.height));
  };
  const auto area = [](const engine::SceneObject& part) {
    const engine::Rect r = part.GetComponent<engine::RectTransform>()->CanvasRect();
    return static_cast<int>(r.width * r.height);
  };
  // More than half of the box must differ from the floor colour. For a box of 100 by 100 that is
  // over 5000 pixels, so a few stray ones do not pass as a drawn element.
  const auto drawn = [&](const engine::SceneObject& part) { return inked(part) > area(part) / 2; };
  // Round drawings leave their corners bare.
  const auto drawnRound = [&](const engine::SceneObject& part) {
    // A third is enough here: over 3333 pixels for the same box of 100 by 100.
    return inked(part) > area(part) / 3;
  };
  EXPECT_FALSE(hud->MoneyText->String().empty());
  EXPECT_TRUE(drawn(hud->MoneyText->Owner()));
  // Every button and counter up stands in the top or the bottom band, which the floor is
  // framed between; only the tooltip, a callout, reaches over the floor.
  const auto inTooltip = [&](const engine::SceneObject& part) {
    // Climbs from the element itself to the root, so the tooltip's own object counts as inside it,
    // as does a button nested several levels down.
    for (const engine::SceneObject* at = &part; at != nullptr; at = at->Parent()) {
      if (at == &hud->UpgradeTooltip->Owner()) {
        return true;
      }
    }
    return false;
  };
  // The height of the top band depends on whether the event HUD is shown, so the edge is worked
  // out for each case.
  const float topEdge = 1280.0f - HudLayout::TopBand(shot.event);
  for (const engine::Button* button : hud->Owner().GetComponentsInChildren<engine::Button>()) {
    if (inTooltip(button->Owner())) {
      continue;
    }
    const engine::Rect r = button->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
    // A button must lie wholly in one band; one across an edge meets neither condition. The half
    // unit allows for rounding in the layout.
    EXPECT_TRUE(r.y >= topEdge - 0.5f || r.YMax() <= HudLayout::kBottomBand + 0.5f)
        << button->Owner().Name() << " stands over the floor";
    EXPECT_TRUE(r.x >= -0.5f && r.XMax() <= 720.5f) << button->Owner().Name();
  }
  EXPECT_TRUE(drawn(hud->UpgradeBtn->Owner()));
  const engine::Rect money =
      hud->MoneyBtn->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
  EXPECT_GT(money.y, 1100.0f);  // the counters sit in the top bar
  const engine::Rect upgrade =
      hud->UpgradeBtn->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
  EXPECT_LT(upgrade.y + upgrade.height, 300.0f);  // the upgrade button along the bottom
  if (shot.stage > 1 || shot.event) {
    EXPECT_TRUE(drawn(hud->CashText->Owner()));
  } else {
    // Not a single pixel may differ: the hidden counter still has its rectangle, and the floor
    // colour must show through all of it.
    EXPECT_EQ(inked(hud->CashText->Owner()), 0);  // no gems on the first stage
  }
  if (shot.event) {
    EXPECT_TRUE(drawn(*hud->MissionRoot));
    EXPECT_TRUE(drawn(*hud->MainRoot));
    EXPECT_TRUE(drawn(hud->MissionName->Owner()));
  } else if (shot.stage == 2) {
    // The tooltip over the upgrade button, the buy button on it.
    ASSERT_TRUE(hud->UpgradeTooltip->Owner().ActiveInHierarchy());
    // The callout gets the lower limit, while the buy button on it has to fill its box like an
    // ordinary button.
    EXPECT_TRUE(drawnRound(hud->UpgradeTooltip->Owner()));
    EXPECT_TRUE(drawn(hud->UpgradeTooltip->UpgradeItem->UpgradeBtn->Owner()));
    EXPECT_FALSE(hud->UpgradeTooltip->UpgradeItem->UpgradeTitle->String().empty());
  } else if (shot.stage > 1) {
    EXPECT_TRUE(drawn(*hud->SeasonalRoot));
    EXPECT_TRUE(drawnRound(*hud->TokenObjs[0].Object));
    EXPECT_TRUE(drawnRound(*hud->AdSupplyObj));
    EXPECT_TRUE(drawn(*hud->HelperObj));
  }
}

// The case name serves twice, as the test's suffix and in the picture's file name, as in
// hud_stage_1. It has to keep to letters, digits and underscores, which the test framework
// requires of such names.
INSTANTIATE_TEST_SUITE_P(
    Scenes, HudScreenshotTest,
    ::testing::Values(ShotCase{"stage_1", 1, false}, ShotCase{"stage_2", 2, false},
                      ShotCase{"stage_21", 21, false}, ShotCase{"event", 0, true}),
    [](const ::testing::TestParamInfo<ShotCase>& shot) { return std::string(shot.param.name); });

}  // namespace

namespace {

TEST_F(HudTotalTest, MoreBoostTokensThanWidgetsStayWithinTheWidgets) {
  // One token more than the HUD has widgets for, added before play starts so that the HUD meets
  // all four while it binds.
  for (int i = 0; i < 4; ++i) {
    User().BoostTokenData.Add(std::make_shared<BoostTokenData>(i + 1, 0));
  }
  HUDTotal* hud = StartPlay(2);
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(hud->TokenObjs.size(), 3u);
  // Binding stops at the last widget: three subscriptions for four tokens, so no index goes past
  // the end of TokenObjs.
  EXPECT_EQ(hud->tokenDisposables.size(), 3u);
  for (const auto& token : hud->TokenObjs) {
    EXPECT_FALSE(token.Object->ActiveSelf());
  }
  EXPECT_FALSE(hud->BoostValueText->Owner().ActiveSelf());

  // Tokens and widgets are matched by position: the second token drives TokenObjs[1].
  auto second = *(User().BoostTokenData.begin() + 1);
  second->TokenBoostOn.Set(true);
  second->RemainTimeProperty.Set(90);
  EXPECT_TRUE(hud->TokenObjs[1].Object->ActiveSelf());
  EXPECT_FALSE(hud->TokenObjs[1].RemainTime->String().empty());
  EXPECT_TRUE(hud->BoostValueText->Owner().ActiveSelf());
  auto fourth = *(User().BoostTokenData.begin() + 3);
  fourth->TokenBoostOn.Set(true);  // no widget of its own: nothing breaks
  second->TokenBoostOn.Set(false);
  fourth->TokenBoostOn.Set(false);
  EXPECT_FALSE(hud->TokenObjs[1].Object->ActiveSelf());
  // The multiplier goes away only when no token is running, so both tokens switched on above are
  // off again before this check.
  EXPECT_FALSE(hud->BoostValueText->Owner().ActiveSelf());
}

}  // namespace
