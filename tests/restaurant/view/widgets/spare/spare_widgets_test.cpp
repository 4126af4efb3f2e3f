/*
 * Exercises the spare floor widgets inside a booted game, first the behaviour they share and then
 * each one's own texts, buttons, timers and callbacks. The main fixture starts a stage and makes a
 * spot to anchor to; tests load a widget through the game's UI system, call it directly, step time
 * and read its texts, animator states and active flag. A second fixture assembles the farm bar by
 * hand and tests it without loading. Callbacks are checked with counters captured by reference,
 * which show how often they ran as well as whether they did.
 */
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>

#include "core/root/game_root.h"
#include "core/time/timer_system.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "restaurant/view/widgets/in_game_upgrade_ui.h"
#include "restaurant/view/widgets/spare/in_game_arrows.h"
#include "restaurant/view/widgets/spare/in_game_facility_ui.h"
#include "restaurant/view/widgets/spare/in_game_farm_widgets.h"
#include "restaurant/view/widgets/spare/in_game_line_marks.h"
#include "restaurant/view/widgets/spare/in_game_production.h"
#include "restaurant/view/widgets/spare/in_game_roulette_coin.h"
#include "restaurant/view/widgets/spare/in_game_store_money.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_support.h"
#include "ui/framework/components/button_pressed.h"
#include "ui/framework/ui_system.h"

namespace {

// The booted game on stage 1; the widgets nobody opens yet are loaded as any owner would.
class SpareWidgetTest : public widget_testing::WidgetFloor {
 protected:
  void SetUp() override {
    WidgetFloor::SetUp();
    Start(1);
    // Comes after Start, since starting a stage would take an earlier spot away.
    MakeSpot();
  }
  // A place on the floor to anchor to; a stage change takes it away with the floor.
  void MakeSpot() {
    spot = &session->Runtime().CreateObject("Spot");
    spot->SetPosition({2.0f, -3.0f, 0.0f});
  }
  template <class T>
  T* Load() {
    T* got = nullptr;
    GameRoot::Instance()->UISystem().LoadFloatingUI<T>([&got](T* widget) { got = widget; });
    Frames(2);
    // EXPECT and not ASSERT, because a function that returns a value can't use the fatal form. The
    // null is passed on, so callers that go on to use the widget assert it themselves.
    EXPECT_NE(got, nullptr) << Varnholt::ClassName(typeid(T));
    return got;
  }
  // Loads T and checks what every widget does: it comes switched off into its class's
  // container, stands on its anchor, shows, and hides by itself after its fade.
  template <class T>
  void ExpectLoadsAsAWidget() {
    const std::string name = Varnholt::ClassName(typeid(T));
    SCOPED_TRACE(name);
    T* widget = Load<T>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->Owner().Parent()->Name(), name);
    EXPECT_FALSE(widget->Owner().ActiveSelf());
    widget->Init(spot->GetHandle());
    EXPECT_EQ(widget->Owner().Position(), spot->Position());
    widget->Show();
    Seconds(0.5f);
    EXPECT_TRUE(widget->Owner().ActiveSelf());
    // The flag turns at once, but the object stays active until the fade has played, so the two
    // are checked half a second apart.
    widget->Hide();
    EXPECT_TRUE(widget->isHide);
    Seconds(0.5f);
    EXPECT_FALSE(widget->Owner().ActiveSelf());
  }
  static std::string Money(int value) {
    // Expected texts go through the game's own formatter, so the tests check which amount is shown
    // and not how money is written.
    return Varnholt::Utility::CalculateMoneyToString(engine::BigInteger(value));
  }

  engine::SceneObject* spot = nullptr;
};

TEST_F(SpareWidgetTest, EachLoadsByItsAddressAndShowsAndHidesAsAFloorWidget) {
  ExpectLoadsAsAWidget<InGameMainMenu>();
  ExpectLoadsAsAWidget<InGameNextSlotGuide>();
  ExpectLoadsAsAWidget<InGameNextSlotGuideFeedback>();
  ExpectLoadsAsAWidget<InGameSlotCondition>();
  ExpectLoadsAsAWidget<InGameArrow>();
  ExpectLoadsAsAWidget<InGameFacilityAddUI>();
  ExpectLoadsAsAWidget<InGameFacilityClickUI>();
  ExpectLoadsAsAWidget<InGameFacilityTimeUI>();
  ExpectLoadsAsAWidget<InGameFarmFacilityUI>();
  ExpectLoadsAsAWidget<InGameRouletteCoin>();
  ExpectLoadsAsAWidget<InGameStoreMoney>();
  // Its half second on show is well short of the three seconds after which it goes by itself, so
  // the hide seen here is the one asked for.
  ExpectLoadsAsAWidget<InGameFocusArrow>();
}

TEST_F(SpareWidgetTest, TheFarmBarSharesTheWorkBarsAddressWithoutTakingItsPlace) {
  // Checked at compile time: if the two addresses drift apart, the build stops here. While they
  // are equal, the load below must still yield the work bar's class.
  static_assert(InGameFarmProgress::UIPath.Path() == InGameProgress::UIPath.Path());
  // The address still gives the work bar the floor's cats and machines load.
  EXPECT_NE(Load<InGameProgress>(), nullptr);
}

TEST_F(SpareWidgetTest, TheGuideBubbleStacksOverTheWorkBarsAndUnderTheMachinePanels) {
  OpenFirstMachine();
  Seconds(5);  // a cat at work shows its bar
  ASSERT_NE(Load<InGameNextSlotGuideFeedback>(), nullptr);
  const Varnholt::UISystem& ui = GameRoot::Instance()->UISystem();
  // Widgets sit in a container per class, so stacking is read from the container's sibling index,
  // where a higher index lies on top. The -1 merely avoids a null dereference after the check has
  // already failed.
  const auto rank = [](engine::SceneObject* widget) {
    EXPECT_NE(widget, nullptr);
    return widget == nullptr ? -1 : static_cast<int>(widget->Parent()->GetSiblingIndex());
  };
  const int bubble = rank(ui.GetFloatingUI<InGameNextSlotGuideFeedback>());
  EXPECT_GT(bubble, rank(ui.GetFloatingUI<InGameProgress>()));
  EXPECT_LT(bubble, rank(ui.GetFloatingUI<InGameUpgradeUI>()));
}

TEST_F(SpareWidgetTest, ATapOnAMachineLineClosesTheGuideBubblesOnTheFirstStageOnly) {
  for (const int stage : {1, 2}) {
    SCOPED_TRACE(stage);
    Start(stage);
    MakeSpot();
    OpenFirstMachine();
    InGameNextSlotGuideFeedback* bubble = Load<InGameNextSlotGuideFeedback>();
    ASSERT_NE(bubble, nullptr);
    bubble->Init(spot->GetHandle());
    bubble->Show();
    Floor().GetSlotGroup(0)->ClickSlot();  // opens the machine's panel
    Seconds(0.5f);
    // Off on stage 1 and still on in stage 2. The panel check below holds for both, which shows
    // that the tap was handled even where the bubble stayed.
    EXPECT_EQ(bubble->Owner().ActiveSelf(), stage != 1);
    EXPECT_TRUE(Widgets().UpgradeUIOf(1)->Owner().ActiveSelf());
  }
}

TEST_F(SpareWidgetTest, TheFocusArrowGoesThreeSecondsAfterItsLastShow) {
  InGameFocusArrow* arrow = Load<InGameFocusArrow>();
  ASSERT_NE(arrow, nullptr);
  arrow->Show();
  Seconds(2.0f);
  arrow->Show();  // the wait starts again
  // Now 4.5 seconds after the first Show but 2.5 after the second, so the arrow is still on only
  // if the second restarted the wait. The next 0.6 brings it to 3.1, past the limit.
  Seconds(2.5f);
  EXPECT_TRUE(arrow->Owner().ActiveSelf());
  Seconds(0.6f);
  EXPECT_FALSE(arrow->Owner().ActiveSelf());
  arrow->Show();
  arrow->Hide();
  // No time is stepped after Hide, so this arrow goes off at once, with no fade and without
  // waiting for its three seconds.
  EXPECT_FALSE(arrow->Owner().ActiveSelf());
}

TEST_F(SpareWidgetTest, TheFacilityTimeShowsOneDecimalAndPopsHalfASecondLater) {
  InGameFacilityTimeUI* time = Load<InGameFacilityTimeUI>();
  ASSERT_NE(time, nullptr);
  time->Show();
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{2.46f, "2.5s"}, {0.0f, "0.0s"}, {12.0f, "12.0s"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    time->ShowAni(c.seconds);
    EXPECT_EQ(time->textTime->String(), c.text);
    // The pop is bracketed: not yet playing at 0.4 seconds, playing at 0.55.
    Seconds(0.4f);
    EXPECT_NE(time->tween->CurrentStateName(), InGameFacilityTimeUI::kTweenState);
    Seconds(0.15f);
    EXPECT_EQ(time->tween->CurrentStateName(), InGameFacilityTimeUI::kTweenState);
    // Cleared so that OnPlay has to write the text again from the value ShowAni was given.
    time->textTime->SetText("");
    time->OnPlay();
    EXPECT_EQ(time->textTime->String(), c.text);
    // Lets the pop finish, as the next case begins by checking that the tween is not in that
    // state.
    Seconds(0.5f);
  }
}

TEST_F(SpareWidgetTest, TheFarmPanelShowsItsLevelAndItsButtonRunsTheActionWhileEnabled) {
  InGameFarmFacilityUI* panel = Load<InGameFarmFacilityUI>();
  ASSERT_NE(panel, nullptr);
  panel->Show();
  int clicks = 0;
  panel->ClickAction = [&clicks] { ++clicks; };
  panel->UpdateLv(7, 0.4f);
  panel->UpdateUpgradeValue(engine::BigInteger(125000));
  EXPECT_EQ(panel->LvText->String(), WidgetSupport::Format("str_level", 7));
  EXPECT_FLOAT_EQ(panel->LvSlider->Value(), 0.4f);
  EXPECT_EQ(panel->UpgradeValueText->String(), Money(125000));
  panel->UpgradeBtn->OnRelease();
  EXPECT_EQ(clicks, 1);
  // Disabling must block the action itself, so the release below leaves the count at 1. The look
  // follows later, which is why time is stepped before the animator state is read.
  panel->SetUpgradeBtn(false);
  panel->UpgradeBtn->OnRelease();
  EXPECT_EQ(clicks, 1);
  Seconds(0.3f);
  EXPECT_EQ(
      panel->UpgradeBtn->Owner().GetComponent<engine::AnimatorComponent>()->CurrentStateName(),
      "Disabled");
  panel->SetUpgradeBtn(true);
  panel->UpgradeBtn->OnRelease();
  EXPECT_EQ(clicks, 2);
}

TEST_F(SpareWidgetTest, TheRouletteTimeRowFollowsTheGameRouletteTimer) {
  InGameRouletteCoin* coin = Load<InGameRouletteCoin>();
  ASSERT_NE(coin, nullptr);
  coin->Show();
  EXPECT_EQ(coin->price, engine::BigInteger(0));
  EXPECT_EQ(coin->coins, engine::BigInteger(0));
  // This timer belongs to the game and not to the widget, so setting it here stands for the game's
  // own countdown.
  engine::ReactiveProperty<int>& timer = GameRoot::Instance()->TimerSystem().RemainRouletteAutoTime;
  const auto left = [](int seconds) {
    return Varnholt::LocalizeExtention::FillPlaceholders(
        WidgetSupport::Text("str_remaining_time"),
        std::array<std::string, 1>{Varnholt::Utility::GetTimeStringFormattingShort(seconds)});
  };
  EXPECT_TRUE(coin->timeObj->ActiveSelf());  // the timer stays at 0 in the game
  EXPECT_EQ(coin->timeText->String(), left(0));
  // No frame is stepped between Set and the check, so the row must be updated within Set. Zero
  // still shows the row; -1 hides it, and a later 5 brings it back.
  timer.Set(90);
  EXPECT_EQ(coin->timeText->String(), left(90));
  timer.Set(-1);
  EXPECT_FALSE(coin->timeObj->ActiveSelf());
  timer.Set(5);
  EXPECT_TRUE(coin->timeObj->ActiveSelf());
  // Its buttons do nothing yet, and a tap on them is harmless.
  coin->CoinBtn->OnClick().Invoke();
  coin->RunBtn->OnClick().Invoke();
  timer.Set(0);
  // Gone with its widget: the timer no longer reaches it.
  engine::Destroy(coin->Owner());
  Frames(1);
  // Nothing is checked afterwards: a subscription that outlived the widget would act on a
  // destroyed object during this call.
  timer.Set(30);
}

TEST_F(SpareWidgetTest, TheStoreMoneyShowsTheMoneyAndItsButtonRunsTheAction) {
  InGameStoreMoney* store = Load<InGameStoreMoney>();
  ASSERT_NE(store, nullptr);
  store->Show();
  int clicks = 0;
  store->ClickAction = [&clicks] { ++clicks; };
  store->UpdateValue(engine::BigInteger(4200000));
  EXPECT_EQ(store->MoneyText->String(), Money(4200000));
  // The click must run whichever action is assigned at that moment, since the action is replaced
  // with null after the button was set up.
  store->Btn->OnClick().Invoke();
  EXPECT_EQ(clicks, 1);
  store->ClickAction = nullptr;
  store->Btn->OnClick().Invoke();  // nothing assigned: nothing runs
  EXPECT_EQ(clicks, 1);
}

TEST_F(SpareWidgetTest, TheProductionNoticeTellsItsEntriesInTurnAndEndsOnce) {
  InGameProduction* notice = Load<InGameProduction>();
  ASSERT_NE(notice, nullptr);
  int ends = 0;
  notice->Show(std::deque<InGameProduction::ProductionInfo>{{"Tuna", "Menu_Icon_1", "+10"},
                                                            {"Pie", "Menu_Icon_2", "+25"}},
               [&ends] { ++ends; });
  EXPECT_TRUE(notice->Owner().ActiveSelf());
  EXPECT_EQ(notice->titleText->String(), "Tuna");
  EXPECT_EQ(notice->iconImg->Sprite(), "Menu_Icon_1");
  EXPECT_EQ(notice->valueText->String(), "+10");
  // One entry lasts more than 1.0 second and less than 1.4: the first is still up here, the second
  // has replaced it at 1.4, and both are over by 2.8.
  Seconds(1.0f);
  EXPECT_EQ(notice->titleText->String(), "Tuna");  // "ShowValue" still playing
  Seconds(0.4f);
  EXPECT_EQ(notice->titleText->String(), "Pie");
  EXPECT_EQ(notice->valueText->String(), "+25");
  EXPECT_EQ(ends, 0);
  Seconds(1.4f);
  EXPECT_FALSE(notice->Owner().ActiveSelf());
  EXPECT_EQ(ends, 1);
  // Time goes on after the end to show that the callback isn't run again.
  Seconds(2.0f);
  EXPECT_EQ(ends, 1);

  // With no entries there is nothing to play, so the end callback runs inside Show itself, before
  // any frame, and the widget is left off.
  notice->Show({}, [&ends] { ++ends; });
  EXPECT_FALSE(notice->Owner().ActiveSelf());
  EXPECT_EQ(ends, 2);
}

// The farm bar's asset is the work bar's, so its parts are put together here as an owner's
// asset would hold them.
class FarmProgressTest : public widget_testing::WidgetFloor {
 protected:
  void SetUp() override {
    WidgetFloor::SetUp();
    Start(1);
    engine::Runtime& runtime = session->Runtime();
    engine::SceneObject& root = runtime.CreateObject("FarmProgress");
    // The root stays inactive until all the parts are assigned, so whatever the bar does on
    // activation finds its fields filled. Activating it earlier would run that with null parts.
    root.SetActive(false);
    bar = &root.AddComponent<InGameFarmProgress>();
    const auto part = [&](const char* name) -> engine::SceneObject& {
      return runtime.CreateObject(name, &root);
    };
    bar->fillImg = &part("Fill").AddComponent<engine::Image>();
    engine::SceneObject& automatic = part("Auto");
    bar->autoObj = automatic.GetHandle();
    // A child of the automatic part, so it is switched on and off together with it.
    bar->autoFillImg = &runtime.CreateObject("AutoFill", &automatic).AddComponent<engine::Image>();
    bar->nonAutoObj = part("NonAuto").GetHandle();
    bar->productImg = &part("Product").AddComponent<engine::Image>();
    bar->priceText = &part("Price").AddComponent<engine::Text>();
    // Order matters: the first mark answers to step 0 and the second to step 1.
    bar->lvUpMarks = {part("Mark1").GetHandle(), part("Mark2").GetHandle()};
    bar->Btn = &part("Button").AddComponent<engine::Button>();
    root.SetActive(true);
  }

  InGameFarmProgress* bar = nullptr;
};

TEST_F(FarmProgressTest, TheFillOfTheCurrentModeMovesAndTheOtherStays) {
  bar->SetAuto(false);
  bar->UpdateValue(0.25f);
  EXPECT_TRUE(bar->nonAutoObj->ActiveSelf());
  EXPECT_FALSE(bar->autoObj->ActiveSelf());
  bar->SetAuto(true);
  bar->UpdateValue(0.75f);
  EXPECT_TRUE(bar->autoObj->ActiveSelf());
  EXPECT_FALSE(bar->nonAutoObj->ActiveSelf());
  // The 0.25 set before the switch is still on the manual fill, so changing mode neither copies
  // nor resets the other one.
  EXPECT_FLOAT_EQ(bar->fillImg->FillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(bar->autoFillImg->FillAmount(), 0.75f);
  // A value above one must end as a full bar, not as a fill of 3.
  bar->UpdateValue(3.0f);
  EXPECT_FLOAT_EQ(bar->autoFillImg->FillAmount(), 1.0f);
}

TEST_F(FarmProgressTest, TheLevelUpMarksFollowTheStep) {
  // A mark is on when the step has reached its index: -1 lights none, 0 the first, 1 both, and 4,
  // beyond the last mark, still lights both without reading past the list.
  const struct {
    int step;
    bool first;
    bool second;
  } cases[] = {{-1, false, false}, {0, true, false}, {1, true, true}, {4, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    bar->SetStep(c.step);
    EXPECT_EQ(bar->lvUpMarks[0]->ActiveSelf(), c.first);
    EXPECT_EQ(bar->lvUpMarks[1]->ActiveSelf(), c.second);
  }
}

TEST_F(FarmProgressTest, ItShowsItsProductAndPriceAndItsButtonRunsTheAction) {
  bar->SetProduct("Menu_Icon_3");
  bar->SetPrice(engine::BigInteger(1500));
  EXPECT_EQ(bar->productImg->Sprite(), "Menu_Icon_3");
  // Read straight after SetPrice with no frame between, so the text must be written within the
  // call.
  EXPECT_EQ(bar->priceText->String(),
            Varnholt::Utility::CalculateMoneyToString(engine::BigInteger(1500)));
  int clicks = 0;
  bar->ClickAction = [&clicks] { ++clicks; };
  bar->Btn->OnClick().Invoke();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
