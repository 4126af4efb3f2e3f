#include "ui/hud/hud_total.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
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
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/in_game_mode.h"
#include "support/screen_picture.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/ui_system.h"

namespace {

using game_root_testing::RootBoot;

// The booted game with a play mode whose start opens the HUD, as the running game does.
class HudTotalTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(boot.Boot()); }

  UserDataSystem& User() { return boot.Root().UserData(); }
  StageData& Stage() { return User().CurMode->GetStageData(); }

  // Starts play on the stage: the mode's UI step opens the HUD.
  HUDTotal* StartPlay(int stage) {
    Stage().StageIdx = stage;
    Mode().LoadUI();
    for (int frame = 0; frame < 5; ++frame) {
      boot.Frame();
    }
    return boot.Root().UISystem().GetUI<HUDTotal>();
  }

  void LeavePlay() {
    Mode().UnLoadUI();
    for (int frame = 0; frame < 3; ++frame) {
      boot.Frame();
    }
  }

  static bool Shown(const engine::Component* part) {
    return part != nullptr && part->Owner().ActiveInHierarchy();
  }

  void SetMoney(int money) {
    User().CurMode->Money().Set(engine::BigInteger(money));
    User().SyncHUDCurrency(-1);
  }

  // The mode's object lives in the loaded scene; a scene change may take it.
  InGameMode& Mode() {
    if (!mode) {
      mode = &boot.runtime.CreateObject("Mode").AddComponent<InGameMode>();
    }
    return *mode.Get();
  }

  RootBoot boot;
  engine::Handle<InGameMode> mode;
};

TEST_F(HudTotalTest, WhatTheHudShowsDependsOnTheStage) {
  struct Case {
    int stage;
    bool settingsAndGems;
    bool nextChapter;
  };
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
    LeavePlay();
    EXPECT_EQ(boot.Root().UISystem().GetUI<HUDTotal>(), nullptr);
  }
}

TEST_F(HudTotalTest, CountersShowTheDisplayCopies) {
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
  EXPECT_EQ(hud->MoneyText->String(), "500");
  const std::string gemsBefore = hud->CashText->String();
  UiReward::SyncHUDCurrency(money);  // what a landing money flight does
  EXPECT_EQ(hud->MoneyText->String(), "800");
  EXPECT_EQ(hud->CashText->String(), gemsBefore);
  UiReward::SyncHUDCurrency(cash);
  EXPECT_EQ(hud->CashText->String(), std::to_string(User().Cash.Value()));

  // Spending shows at once.
  ASSERT_TRUE(User().SetReward(currency, money, engine::BigInteger(-750), true));
  EXPECT_EQ(hud->MoneyText->String(), "50");
}

TEST_F(HudTotalTest, ProgressCountsLevelsAndNeverDividesByZero) {
  const auto* row = Varnholt::Tables::Instance()->GetTable<Varnholt::StageSet>()->GetData(3);
  ASSERT_NE(row, nullptr);
  const int maxLevel = row->machine_max_lv();
  ASSERT_GT(maxLevel, 1);
  Stage().SlotState = {};
  HUDTotal* empty = StartPlay(3);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Progress->Value(), 0.0f);  // no machine: empty, not NaN
  LeavePlay();

  std::shared_ptr<SlotData> slots[3];
  for (int i = 0; i < 3; ++i) {
    slots[i] = std::make_shared<SlotData>(i + 1, 1, i < 2 ? maxLevel : maxLevel - 1, 1.0f, 1);
    Stage().SlotState.Add(i + 1, slots[i]);
  }
  HUDTotal* hud = StartPlay(3);
  ASSERT_NE(hud, nullptr);
  EXPECT_FLOAT_EQ(hud->Progress->Value(),
                  static_cast<float>(3 * maxLevel - 1) / static_cast<float>(3 * maxLevel));
  slots[2]->LevelProperty.Set(maxLevel);
  EXPECT_FLOAT_EQ(hud->Progress->Value(), 1.0f);

  EXPECT_FLOAT_EQ(HUDTotal::ProgressValue(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(HUDTotal::ProgressValue(5, 0), 0.0f);
}

TEST_F(HudTotalTest, AReleasedHudIsNeverCalled) {
  auto slot = std::make_shared<SlotData>(1, 1, 1, 1.0f, 1);
  Stage().SlotState = {};
  Stage().SlotState.Add(1, slot);
  engine::Handle<HUDTotal> hud(StartPlay(2));
  ASSERT_TRUE(hud);
  LeavePlay();
  EXPECT_FALSE(hud);  // released with the floor
  // Everything the HUD listened to changes after it has gone.
  SetMoney(12345);
  User().Cash.Set(77);
  slot->LevelProperty.Set(5);
  UiReward::SyncHUDCurrency(-1);
  // A fresh stage builds a fresh HUD that shows the new values.
  HUDTotal* next = StartPlay(2);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->CashText->String(), "77");
}

TEST_F(HudTotalTest, ButtonsToScreensNotBuiltYetOnlyLogTheMiss) {
  HUDTotal* hud = StartPlay(2);
  ASSERT_NE(hud, nullptr);
  engine::Button* buttons[] = {hud->MenuBtn.Get(), hud->UpgradeBtn.Get(), hud->AbilityItemBtn.Get(),
                               hud->ItemBtn.Get(), hud->NextStageBtn.Get()};
  for (engine::Button* button : buttons) {
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->Owner().Name());
    button->OnClick().Invoke();
    for (int frame = 0; frame < 5; ++frame) {
      boot.Frame();
    }
    Varnholt::UISystem& ui = boot.Root().UISystem();
    EXPECT_EQ(ui.GetOpenPopupCount(), 0);
    EXPECT_FALSE(ui.LockScreen && ui.LockScreen->ActiveSelf());
    EXPECT_TRUE(Shown(hud));
  }
}

TEST_F(HudTotalTest, SlidesOutAndBackOnScreenActions) {
  HUDTotal* hud = StartPlay(2);
  ASSERT_NE(hud, nullptr);
  auto* top = hud->TopRoot->GetComponent<engine::RectTransform>();
  const float home = top->AnchoredPosition().y;
  hud->ScreenAction(false);
  for (int frame = 0; frame < 60; ++frame) {
    boot.Frame();
  }
  EXPECT_FALSE(hud->slide.appear);
  EXPECT_GT(top->AnchoredPosition().y, home + 100.0f);  // out of view, and it stays there
  hud->ScreenAction(true);
  for (int frame = 0; frame < 60; ++frame) {
    boot.Frame();
  }
  EXPECT_TRUE(hud->slide.appear);
  EXPECT_FLOAT_EQ(top->AnchoredPosition().y, home);
  hud->ScreenTopOn(true);
  EXPECT_TRUE(hud->IsScreenTopOn());
  hud->ScreenTopOn(false);
  EXPECT_FALSE(hud->IsScreenTopOn());
}

// The HUD over a plain floor colour, written to the build folder and read back.
class HudScreenshotTest : public HudTotalTest, public ::testing::WithParamInterface<int> {
 protected:
  // The app owns the UI system of a running game from its first frame; the test stands in.
  engine::UiSystem ui{boot.runtime, {720.0f, 1280.0f}};
};

TEST_P(HudScreenshotTest, CountersAndButtonsAreWhereTheLayoutPutsThem) {
  const int stage = GetParam();
  SetMoney(stage == 1 ? 1250 : 48200000);
  HUDTotal* hud = StartPlay(stage);
  ASSERT_NE(hud, nullptr);
  engine::SdlRendererOptions options;
  options.offscreen = true;
  options.size = {720, 1280};
  engine::RenderStatus status = engine::RenderStatus::Ok();
  auto renderer = engine::SdlRenderer::Create(options, status);
  ASSERT_TRUE(renderer) << status.error();
  engine::DrawList list;
  engine::EmitDrawList(ui, list);
  const std::string shot = screentest::ShotPath("hud_stage_" + std::to_string(stage));
  const engine::Color floor = engine::Color::FromBytes(140, 184, 158);
  ASSERT_TRUE(renderer->RequestScreenshot(shot));
  renderer->BeginFrame(floor);
  renderer->Submit(list);
  ASSERT_TRUE(renderer->EndFrame());
  const screentest::Picture picture(shot);
  ASSERT_TRUE(picture.Loaded());

  // A box of the picture (y down) around an element's canvas rectangle (y up).
  auto inked = [&](const engine::Component* part) {
    const engine::Rect r = part->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
    const int top = 1280 - static_cast<int>(r.y + r.height);
    return picture.CountOtherThan(floor, static_cast<int>(r.x), top,
                                  static_cast<int>(r.x + r.width),
                                  top + static_cast<int>(r.height));
  };
  const auto area = [](const engine::Component* part) {
    const engine::Rect r = part->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
    return static_cast<int>(r.width * r.height);
  };
  EXPECT_FALSE(hud->MoneyText->String().empty());
  EXPECT_GT(inked(hud->MoneyText.Get()), area(hud->MoneyText.Get()) / 2);
  EXPECT_GT(inked(hud->UpgradeBtn.Get()), area(hud->UpgradeBtn.Get()) / 2);
  const engine::Rect money =
      hud->MoneyBtn->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
  EXPECT_GT(money.y, 1100.0f);  // the counters sit in the top bar
  const engine::Rect upgrade =
      hud->UpgradeBtn->Owner().GetComponent<engine::RectTransform>()->CanvasRect();
  EXPECT_LT(upgrade.y + upgrade.height, 300.0f);  // the upgrade button along the bottom
  if (stage > 1) {
    EXPECT_GT(inked(hud->CashText.Get()), area(hud->CashText.Get()) / 2);
  } else {
    EXPECT_EQ(inked(hud->CashText.Get()), 0);  // no gems on the first stage
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, HudScreenshotTest, ::testing::Values(1, 21));

}  // namespace

namespace {

TEST_F(HudTotalTest, MoreBoostTokensThanWidgetsStayWithinTheWidgets) {
  for (int i = 0; i < 4; ++i) {
    User().BoostTokenData.Add(std::make_shared<BoostTokenData>(i + 1, 0));
  }
  HUDTotal* hud = StartPlay(2);
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(hud->TokenObjs.size(), 3u);
  EXPECT_EQ(hud->tokenDisposables.size(), 3u);
  for (const auto& token : hud->TokenObjs) {
    EXPECT_FALSE(token.Object->ActiveSelf());
  }
  EXPECT_FALSE(hud->BoostValueText->Owner().ActiveSelf());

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
  EXPECT_FALSE(hud->BoostValueText->Owner().ActiveSelf());
}

}  // namespace
