// The HUD's boost panel, ad-supply bubble, featured-dish and helper widgets and its buttons,
// through the booted game.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/time/time_system.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "platform/plugin_system.h"
#include "platform/vh_max_prop.h"
#include "playerdata/records/boost_token_data.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/records/main_food_data.h"
#include "systems/ad_supply_system.h"
#include "systems/boost_system.h"
#include "systems/helper_system.h"
#include "systems/main_food_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_fixture.h"
#include "ui/screens/abilities/popup_ability.h"
#include "ui/screens/collection/page_costume.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/hitmenu/popup_hit_menu.h"
#include "ui/screens/hitmenu/popup_hit_menu_stop.h"
#include "ui/screens/options/popup_option.h"
#include "ui/screens/progress/event_screens.h"
#include "ui/screens/progress/progress_popups.h"
#include "ui/screens/stage/popup_upgrades.h"
#include "ui/screens/stage_clear/popup_renovate.h"

namespace {

using hud_testing::HudTotalTest;
using Varnholt::Utility;

// Each test sets up records or a system first, brings the HUD up with StartPlay, then changes a
// property or presses a button and reads the widgets back. What is set before StartPlay tests the
// state the HUD comes up in; what is set afterwards tests how it follows a change. Many checks
// come straight after a Set with no frame in between, so they also require the HUD to react within
// that call.
class HudWidgetsTest : public HudTotalTest {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      boot.Frame();
    }
  }
  // An empty handle counts as not visible, so a false result does not tell a missing widget from a
  // hidden one. Being active in the hierarchy also needs every parent to be active, so a widget
  // under a hidden panel is not visible either.
  static bool Visible(const engine::Handle<engine::SceneObject>& object) {
    return object && object->ActiveInHierarchy();
  }
  // The same question for a component handle, answered through the object that owns it. For a
  // scene-object handle both overloads match equally well and the non-template one above wins, so
  // this body is only used for components such as texts and buttons.
  template <class C>
  static bool Visible(const engine::Handle<C>& part) {
    return part && part->Owner().ActiveInHierarchy();
  }
  // Neither the handle nor the component is checked here, so the object must exist and carry a
  // RectTransform.
  static float AnchoredX(const engine::Handle<engine::SceneObject>& object) {
    return object->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
  }
  BoostSystem& Boost() { return boot.Root().BoostSystem(); }
  AdSupplySystem& Supply() { return boot.Root().AdSupplySystem(); }
};

TEST_F(HudWidgetsTest, ARewardedAdStartsTheBoostAndThePanelShowsItsTime) {
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(Visible(hud->BoostBtn));
  EXPECT_FALSE(Visible(hud->BoostRemainTimeBg));
  EXPECT_FALSE(Visible(hud->BoostValueText));
  // Before the boost, the panel advertises what a tap would give, read from
  // BoostIncreamentValueUI; once it runs, the text checked further down comes from
  // BoostIncreamentValue. The {:g} format drops trailing zeros, so 2.0 reads "x2" and 1.5 reads
  // "x1.5".
  EXPECT_EQ(hud->BoostMultipleValue->String(),
            "x" + fmt::format("{:g}", Boost().BoostIncreamentValueUI.Value()));
  EXPECT_EQ(hud->BoostIncreamentTime->String(),
            "+" + Utility::GetTimeStringFormattingShort(Boost().BoostIncreamentTime.Value()));
  EXPECT_TRUE(Visible(hud->BoostIncreamentTime));
  EXPECT_FALSE(Visible(hud->InfiniteIcon));

  hud->BoostBtn->OnClick().Invoke();
  // The tap itself only puts an ad request in flight; the boost is asserted after the frames below
  // have let the ad finish.
  ASSERT_TRUE(boot.Root().PluginSystem().ADProp->IsRequestPending());
  boot.Frames(60.0f);  // the ad loads, plays and pays
  ASSERT_TRUE(Boost().IsBoost.Value());
  EXPECT_TRUE(Visible(hud->BoostRemainTimeBg));
  EXPECT_TRUE(Visible(hud->BoostValueText));
  // The expected text is built from the time left at this moment rather than from a fixed number,
  // so the check does not depend on how much of the boost the frames above have used up.
  EXPECT_EQ(hud->BoostRemainTime->String(),
            Utility::GetTimeStringFormattingLong(Boost().RemainBoostTime.Value()));
  EXPECT_EQ(hud->BoostValueText->String(),
            "x" + fmt::format("{:g}", Boost().BoostIncreamentValue.Value()));
}

TEST_F(HudWidgetsTest, ATokenWidgetWithAnAnimatorTwinklesWhenItsTokenStartsAndWhenItEnds) {
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  ASSERT_FALSE(User().BoostTokenData.Empty());
  // A minimal controller made in code: one layer with two states, Idle as the starting point and
  // Twinkle as the state the HUD is expected to play by name.
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimLayer layer;
  layer.states.push_back(engine::AnimState{"Idle", nullptr, 1.0f, {}});
  layer.states.push_back(engine::AnimState{"Twinkle", nullptr, 1.0f, {}});
  controller->layers.push_back(layer);
  auto& animator = hud->TokenObjs[0].Object->AddComponent<engine::AnimatorComponent>(controller);
  // The first token record is paired with the first token widget, TokenObjs[0]; both halves of the
  // test rely on that order.
  const auto token = *User().BoostTokenData.begin();
  // On comes before off so that the second pass is a real change from true to false.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "started" : "ended");
    // Going back to Idle before each change is what gives the check its meaning: without it the
    // second pass would find Twinkle left over from the first and succeed even if nothing was
    // played.
    animator.Play("Idle");
    token->TokenBoostOn.Set(on);
    EXPECT_EQ(hud->TokenObjs[0].Object->ActiveSelf(), on);
    EXPECT_EQ(animator.CurrentStateName(), "Twinkle");
  }
}

TEST_F(HudWidgetsTest, WithNoAdsTheBoostButtonIsEndlessAndATapDoesNothing) {
  // Set before StartPlay because the first checks look at how the HUD comes up: the endless icon
  // in place of the added time.
  boot.Root().ShopSystem().NoAds = true;
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(Visible(hud->InfiniteIcon));
  EXPECT_FALSE(Visible(hud->BoostIncreamentTime));
  // Called directly with 90 to show that the number is ignored here: the text is the "str_max"
  // entry and not a formatted time.
  hud->UpdateBoostTime(90);
  EXPECT_EQ(hud->BoostRemainTime->String(), UiTables::Text("str_max"));
  // The flag is compared with its value before the tap instead of with a fixed one, so the test
  // makes no assumption about whether the boost counts as running without ads.
  const bool before = Boost().IsBoost.Value();
  hud->BoostBtn->OnClick().Invoke();
  EXPECT_FALSE(boot.Root().PluginSystem().ADProp->IsRequestPending());
  Frames(5);
  EXPECT_EQ(Boost().IsBoost.Value(), before);
}

TEST_F(HudWidgetsTest, TheMultiplierStaysOnlyWithDoubleRevenueOnceTheBoostsEnd) {
  User().BoostTokenData.Add(std::make_shared<BoostTokenData>(1, 0));
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  // The first record in the list is used, which need not be the one added above if the list
  // already held some.
  auto token = *User().BoostTokenData.begin();
  token->TokenBoostOn.Set(true);
  EXPECT_TRUE(Visible(hud->BoostValueText));
  token->TokenBoostOn.Set(false);
  EXPECT_FALSE(Visible(hud->BoostValueText));

  // Double revenue bought while the HUD is up keeps the multiplier from then on.
  Boost().multiRevenue.Set(2);
  // No token is on at this point, so it is the double revenue alone that brings the multiplier
  // back, and it does so within the Set call.
  EXPECT_TRUE(Visible(hud->BoostValueText));
  // Another full on-and-off cycle repeats the token end that hid the text earlier. This time the
  // text has to survive it, which shows that the end of a token looks at the revenue multiplier
  // too.
  token->TokenBoostOn.Set(true);
  token->TokenBoostOn.Set(false);
  EXPECT_TRUE(Visible(hud->BoostValueText));
}

TEST_F(HudWidgetsTest, TheBoostButtonWaitsForItsTutorialOnTheUnlockStage) {
  // Boost opens after stage 1's fourth upgrade; on stage 1 it waits for tutorial "5".
  Stage().StageIdx = 1;
  User().CurMode->UpdatedData().Add(4);
  HUDTotal* hud = StartPlay(1);
  ASSERT_NE(hud, nullptr);
  // The fourth upgrade is already recorded, so it is the outstanding tutorial that keeps the
  // button hidden.
  EXPECT_FALSE(Visible(hud->BoostBtn));
  hud->ShowBoostBtn(false, true);  // the tutorial's first step: free of charge, not yet shown
  EXPECT_TRUE(Visible(hud->BoostBtn));
  EXPECT_TRUE(Visible(hud->AdIcon));
  EXPECT_FALSE(Visible(hud->FreeText));
  // Only the first argument differs from the call above: true swaps the ad icon for the free text,
  // and the added time is hidden along with it.
  hud->ShowBoostBtn(true, true);
  EXPECT_TRUE(Visible(hud->FreeText));
  EXPECT_FALSE(Visible(hud->AdIcon));
  EXPECT_FALSE(Visible(hud->BoostIncreamentTime));
  LeavePlay();
  // A fresh HUD on the next stage shows the button with no call to ShowBoostBtn, so the wait
  // applies to the unlock stage and not to the ones after it.
  HUDTotal* later = StartPlay(2);
  ASSERT_NE(later, nullptr);
  EXPECT_TRUE(Visible(later->BoostBtn));
}

TEST_F(HudWidgetsTest, TheAdSupplyBubbleSlidesInOvershootingAndSlidesOut) {
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(Visible(hud->AdSupplyObj));
  // 240 is the resting place while hidden; the slide in runs from there past 20 to about 10 and
  // settles back on 20.
  EXPECT_FLOAT_EQ(AnchoredX(hud->AdSupplyObj), 240.0f);

  const int currency = static_cast<int>(Config::RewardType::Currency);
  // The reward goes in before the status, because the status change is what makes the HUD fill in
  // the bubble; the amount is checked right after it.
  Supply().AdSupplyReward = Config::RewardItemData(
      currency, static_cast<int>(Config::CurrencyID::Money), engine::BigInteger(1500));
  Supply().AdSupplyProperty.Set(AdSupplySystem::Status::Show);
  EXPECT_TRUE(Visible(hud->AdSupplyObj));
  EXPECT_EQ(hud->AdSupplyRewardValue->String(),
            "+" + Utility::CalculateMoneyToString(engine::BigInteger(1500)));
  EXPECT_FALSE(Visible(hud->AdSupplyBuffObj));  // no ability bonus on money yet
  // The overshoot is gone by the time the slide ends, so the smallest x is tracked frame by frame,
  // starting from the position before the first frame.
  float lowest = AnchoredX(hud->AdSupplyObj);
  for (int frame = 0; frame < 60; ++frame) {
    boot.Frame();
    lowest = std::min(lowest, AnchoredX(hud->AdSupplyObj));
  }
  // The tolerance is there because positions are only sampled once per frame and the turning point
  // may fall between two samples. The final position is compared without such slack.
  EXPECT_NEAR(lowest, 10.0f, 0.5f);  // the overshoot
  EXPECT_FLOAT_EQ(AnchoredX(hud->AdSupplyObj), 20.0f);

  hud->AdSupplyBtn->OnClick().Invoke();
  EXPECT_TRUE(Supply().IsAdPending());

  Supply().AdSupplyProperty.Set(AdSupplySystem::Status::Hide);
  // The bubble has to travel back to 240 before it is switched off, so both are checked after the
  // frames and not right after the Set.
  Frames(60);
  EXPECT_FLOAT_EQ(AnchoredX(hud->AdSupplyObj), 240.0f);
  EXPECT_FALSE(Visible(hud->AdSupplyObj));

  // A gem offer has no money bonus to show.
  Supply().AdSupplyReward = Config::RewardItemData(
      currency, static_cast<int>(Config::CurrencyID::Cash), engine::BigInteger(5));
  Supply().AdSupplyProperty.Set(AdSupplySystem::Status::Show);
  EXPECT_FALSE(Visible(hud->AdSupplyBuffObj));
  EXPECT_EQ(hud->AdSupplyRewardValue->String(), "+5");
}

TEST_F(HudWidgetsTest, AnOfferAlreadyShownWhenTheHudComesUpWaitsForTheNextChange) {
  // The status is set before there is a HUD to hear about it. The bubble staying hidden shows that
  // the HUD acts on changes of the status and does not pick up the present value when it comes up.
  Supply().AdSupplyProperty.Set(AdSupplySystem::Status::Show);
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(Visible(hud->AdSupplyObj));
}

TEST_F(HudWidgetsTest, TheFeaturedDishWidgetFollowsTheSelection) {
  Stage().StageIdx = 5;
  MainFoodSystem& food = boot.Root().MainFoodSystem();
  food.Create();  // the stage the dish is evaluated for
  ASSERT_TRUE(food.EnableSelectMainFood());
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  // Nothing chosen and a dish selectable: the choose button and the widget.
  EXPECT_TRUE(Visible(hud->HitMenuObj));
  EXPECT_TRUE(Visible(hud->HitMenuBtn));
  EXPECT_FALSE(Visible(hud->HitMenuOnObj));

  food.SelectMainFood(1);
  EXPECT_TRUE(Visible(hud->HitMenuOnObj));
  EXPECT_FALSE(Visible(hud->HitMenuBtn));
  // The time is pushed in by hand and read back before any frame runs, so the game's own countdown
  // has no chance to replace the 125.
  food.ResetTimeProperty.Set(125);
  EXPECT_EQ(hud->HitMenuRemainTime->String(), Utility::GetTimeStringFormattingLong(125));

  // Cooling down: nothing selectable, the widget goes.
  MainFoodData& data = User().CurMode->GetMainFoodData();
  // The reset time must be in place before the selection is cleared: Set(-1) makes the HUD ask
  // again whether a dish can be selected, and the answer depends on this time. In the other order
  // the widget would be judged by the old value.
  data.ResetTime = TimeSystem::GetCurTime();
  data.SelectFoodProperty.Set(-1);
  EXPECT_FALSE(food.EnableSelectMainFood());
  EXPECT_FALSE(Visible(hud->HitMenuObj));
}

TEST_F(HudWidgetsTest, TheHelperWidgetShowsThePickButtonOrThePresentHelper) {
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(Visible(hud->HelperObj));
  HelperData& helper = User().HelperData;
  // Here -1 stands for no helper chosen, which brings up the pick button.
  helper.InviteHelperProperty.Set(-1);
  EXPECT_TRUE(Visible(hud->HelperBtn));
  EXPECT_FALSE(Visible(hud->HelperOnObj));
  // With no helper present, the time text is visible exactly when inviting is not possible. The
  // test compares the two instead of fixing one, since it does not set up whether an invitation is
  // allowed.
  EXPECT_EQ(Visible(hud->HelperRemainTime), !boot.Root().HelperSystem().EnableInvite());

  helper.InviteHelperProperty.Set(2);
  EXPECT_TRUE(Visible(hud->HelperOnObj));
  EXPECT_FALSE(Visible(hud->HelperBtn));
  EXPECT_TRUE(Visible(hud->HelperRemainTime));
  // The text is switched on by the choice but still empty, as no frame has run since and no time
  // has been set.
  EXPECT_EQ(hud->HelperRemainTime->String(), "");
}

TEST_F(HudWidgetsTest, TheHelperUnlocksOnItsStageWithoutANewShowStep) {
  // The helper opens on stage 3 with that stage's fifth upgrade.
  User().CurMode->UpdatedData().Clear();
  HUDTotal* hud = StartPlay(3);
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(Visible(hud->HelperObj));
  // The fourth upgrade also changes the list, yet must not unlock anything; this tells the right
  // upgrade from just any change.
  User().CurMode->UpdatedData().Add(4);
  EXPECT_FALSE(Visible(hud->HelperObj));
  User().CurMode->UpdatedData().Add(5);
  EXPECT_TRUE(Visible(hud->HelperObj));
}

// A screen the HUD asks for, made openable when no screen of the game is registered at its
// address yet (a bare screen of its class), so the table below checks what is requested.
template <class T>
void Requestable(engine::Assets& assets, Varnholt::UIBaseType type) {
  if (!assets.HasTemplate(T::UIPath.Path())) {
    Varnholt::RegisterScreen<T>(assets, type, {});
  }
}

// Each button opens its screen, with the section or list it names, and leaves the HUD up.
TEST_F(HudWidgetsTest, EachButtonOpensItsScreenWithItsFocus) {
  using Type = Varnholt::UIBaseType;
  // The screens are made openable before the HUD starts, so that a missing one cannot be the
  // reason a button opens nothing.
  engine::Assets& assets = boot.runtime.GetAssets();
  Requestable<PopupOption>(assets, Type::Popup);
  Requestable<PopupUpgrades>(assets, Type::Popup);
  Requestable<PopupAbility>(assets, Type::Popup);
  Requestable<PageCostume>(assets, Type::Page);
  Requestable<PopupRenovate>(assets, Type::Popup);
  Requestable<PageShop>(assets, Type::Page);
  Requestable<PopupHitMenu>(assets, Type::Popup);
  Requestable<PopupHitMenuStop>(assets, Type::Popup);
  Requestable<PopupHelper>(assets, Type::Popup);
  Requestable<PopupHelperInfo>(assets, Type::Popup);
  Requestable<PageSeasonPass>(assets, Type::Page);

  Stage().StageIdx = 8;
  boot.Root().MainFoodSystem().Create();
  HUDTotal* hud = StartPlay(8);
  ASSERT_NE(hud, nullptr);
  Varnholt::UISystem& ui = boot.Root().UISystem();
  // One row of the table. The loop runs its parts in a fixed order: prepare, tap, screen, focus,
  // close, and then screen again, which must now give null.
  struct Press {
    const char* name;
    engine::Button* button;
    std::function<void()> prepare;
    // The screen that must be open afterwards, null when it is not; and its focus.
    std::function<Varnholt::UIBase*()> screen;
    std::function<void()> focus;
    std::function<void()> close;
  };
  // A screen that was closed may still be returned by GetUI, so being found is not enough; it must
  // also be active, otherwise it counts as null.
  const auto open = [](auto* screen) -> Varnholt::UIBase* {
    return screen != nullptr && screen->Owner().ActiveInHierarchy() ? screen : nullptr;
  };
  // Returns the check for later use, so the section is captured by value: the parameter is gone by
  // the time the check runs. A failing ASSERT leaves only this inner function, not the whole test.
  const auto shopSection = [&ui](PageShop::ShopContentsType section) {
    return [&ui, section] {
      ASSERT_NE(ui.GetUI<PageShop>(), nullptr);
      EXPECT_EQ(ui.GetUI<PageShop>()->FocusContents, section);
    };
  };
  const auto nothing = [] {};
  const auto closePopups = [&ui] { ui.ClosePopupAll(); };
  const auto closeShop = [&ui] { ui.CloseUI<PageShop>(); };
  // The rows share one HUD and run from top to bottom, so what one row prepares is still there for
  // the next. The featured-dish row stands before the stop row, which selects dish 1 and thereby
  // replaces the choose button; the two helper rows each set the helper they need, -1 for none and
  // 3 for a present one.
  const Press presses[] = {
      {"settings", hud->MenuBtn.Get(), nothing, [&] { return open(ui.GetUI<PopupOption>()); },
       nothing, closePopups},
      {"upgrades", hud->UpgradeBtn.Get(), nothing, [&] { return open(ui.GetUI<PopupUpgrades>()); },
       nothing, closePopups},
      {"ability", hud->AbilityItemBtn.Get(), nothing,
       [&] { return open(ui.GetUI<PopupAbility>()); }, nothing, closePopups},
      {"costume", hud->ItemBtn.Get(), nothing, [&] { return open(ui.GetUI<PageCostume>()); },
       nothing, [&ui] { ui.CloseUI<PageCostume>(); }},
      {"next stage", hud->NextStageBtn.Get(), nothing,
       [&] { return open(ui.GetUI<PopupRenovate>()); }, nothing, closePopups},
      {"next chapter", hud->NextChapterBtn.Get(), nothing,
       [&] { return open(ui.GetUI<PopupRenovate>()); }, nothing, closePopups},
      {"money", hud->MoneyBtn.Get(), nothing, [&] { return open(ui.GetUI<PageShop>()); },
       shopSection(PageShop::ShopContentsType::None), closeShop},
      {"gems", hud->CashBtn.Get(), nothing, [&] { return open(ui.GetUI<PageShop>()); },
       shopSection(PageShop::ShopContentsType::Gem), closeShop},
      {"shop", hud->ShopBtn.Get(), nothing, [&] { return open(ui.GetUI<PageShop>()); },
       shopSection(PageShop::ShopContentsType::Suitcase), closeShop},
      {"featured dish", hud->HitMenuBtn.Get(), nothing,
       [&] { return open(ui.GetUI<PopupHitMenu>()); }, nothing, closePopups},
      {"stop dish", hud->HitMenuCancelBtn.Get(),
       [this] { boot.Root().MainFoodSystem().SelectMainFood(1); },
       [&] { return open(ui.GetUI<PopupHitMenuStop>()); }, nothing, closePopups},
      {"helper", hud->HelperBtn.Get(), [this] { User().HelperData.InviteHelperProperty.Set(-1); },
       [&] { return open(ui.GetUI<PopupHelper>()); }, nothing, closePopups},
      {"helper info", hud->HelperOnBtn.Get(),
       [this] { User().HelperData.InviteHelperProperty.Set(3); },
       [&] { return open(ui.GetUI<PopupHelperInfo>()); }, nothing, closePopups},
      {"mission pass", hud->MissionBtn.Get(), nothing,
       [&] { return open(ui.GetUI<PageSeasonPass>()); },
       [&ui] { EXPECT_FALSE(ui.GetUI<PageSeasonPass>()->bShowCheckEffect) << "no row animated"; },
       [&ui] { ui.CloseUI<PageSeasonPass>(); }},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE(press.name);
    ASSERT_NE(press.button, nullptr);
    press.prepare();
    press.button->OnClick().Invoke();
    // Gives the screen time to open before it is looked for; the same wait follows the close
    // below.
    Frames(30);
    ASSERT_NE(press.screen(), nullptr) << "the screen it asks for is up";
    press.focus();
    // A lock screen left active would block further input; having none at all passes too.
    EXPECT_FALSE(ui.LockScreen && ui.LockScreen->ActiveSelf());
    // The same HUD object must still be registered, as the remaining rows hold raw pointers to its
    // buttons.
    EXPECT_EQ(ui.GetUI<HUDTotal>(), hud);
    press.close();
    Frames(30);
    EXPECT_EQ(press.screen(), nullptr) << "and goes again";
  }
}

}  // namespace
