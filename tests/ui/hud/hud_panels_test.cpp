/*
 * Checks the HUD's separate panels on two levels. On a bare engine runtime it covers the groups
 * they belong to and their sliding, where a request is made in one call and the tweens then carry
 * it out over later frames. On the booted game it wires texts, buttons and icons into the panels
 * by hand and checks that they follow money, gems and the boost. Results of a tween, a timer tick
 * or a page opening are read after some frames, while bound values are read straight after the
 * change.
 */
#include "ui/hud/hud_panels.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "systems/boost_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_fixture.h"

namespace {

using HUDType = Varnholt::UIBase::HUDType;

// Needs no booted game: panels are plain objects in a runtime that moves only when Frames ticks
// it. One tick is a sixtieth of a second, so 60 frames make one second.
class HudPanelsTest : public ::testing::Test {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      runtime.Tick(1.0f / 60.0f);
    }
  }
  engine::Runtime runtime;
};

TEST_F(HudPanelsTest, PanelsAnswerTheirGroups) {
  HUD top;
  HUDBottom bottom;
  HUDLeft left;
  HudRight right;
  EXPECT_EQ(top.HudType(), (std::vector<HUDType>{HUDType::All, HUDType::OnlyTop}));
  EXPECT_EQ(bottom.HudType(), (std::vector<HUDType>{HUDType::All, HUDType::OnlyBottom}));
  EXPECT_EQ(left.HudType(), (std::vector<HUDType>{HUDType::All, HUDType::OnlyLeft}));
  // The right column sits in the same group as the left one, so OnlyLeft stands for both side
  // columns.
  EXPECT_EQ(right.HudType(), (std::vector<HUDType>{HUDType::All, HUDType::OnlyLeft}));
}

TEST_F(HudPanelsTest, AnEmptyTweenListChangesOnlyTheFlags) {
  auto& left = runtime.CreateObject("Left").AddComponent<HUDLeft>();
  EXPECT_FALSE(left.IsScreenAction());
  left.ScreenAction(false);
  // With no tween to play nothing has moved out, so the slide still counts as in view after the
  // hide request.
  EXPECT_TRUE(left.slide.appear);
  left.ScreenAction(true);
  EXPECT_TRUE(left.IsScreenAction());
  EXPECT_FALSE(left.IsScreenTopOn());  // no canvas
  // Without a canvas the request is dropped, not remembered: the state reads false afterwards as
  // well.
  left.ScreenTopOn(true);
  EXPECT_FALSE(left.IsScreenTopOn());
}

TEST_F(HudPanelsTest, EveryTweenOfAColumnSlidesAndAShowDuringTheWayOutComesBack) {
  engine::SceneObject& object = runtime.CreateObject("Right");
  object.AddComponent<engine::Canvas>();
  std::vector<engine::RectTransform*> parts;
  std::vector<engine::Handle<HudSlideTween>> tweens;
  // Two parts with a tween each, because a slide that played just the first tween would leave the
  // second part at 0 and go unnoticed with a single one.
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject& part = object.CreateChild("Part" + std::to_string(i));
    auto& rect = engine::EnsureRectTransform(part);
    auto& tween = part.AddComponent<HudSlideTween>();
    tween.target = &rect;
    // The offset counts from the part's own place: from x 0 the hidden place is 0 + 200 = 200, and
    // the way back ends at 0 again.
    tween.hiddenOffset = {200.0f, 0.0f};
    parts.push_back(&rect);
    tweens.push_back(&tween);
  }
  auto& right = object.AddComponent<HudRight>();
  right.slide.tweens = tweens;
  // The tweens are assigned after the component was added, so they are bound by hand before the
  // first slide.
  right.slide.Bind();

  right.ScreenAction(false);
  Frames(60);
  EXPECT_FALSE(right.slide.appear);
  for (auto* part : parts) {
    EXPECT_FLOAT_EQ(part->AnchoredPosition().x, 200.0f);  // held out of view
  }
  right.ScreenAction(true);
  Frames(60);
  EXPECT_TRUE(right.slide.appear);
  for (auto* part : parts) {
    EXPECT_FLOAT_EQ(part->AnchoredPosition().x, 0.0f);
  }

  // A show asked for on the way out: it reaches the hidden place, does not stop, comes back.
  right.ScreenAction(false);
  // Five ticks are about 0.08 seconds, so the slide out is still under way when the show request
  // comes.
  Frames(5);
  right.ScreenAction(true);
  Frames(60);
  EXPECT_TRUE(right.slide.appear);
  EXPECT_FLOAT_EQ(parts[0]->AnchoredPosition().x, 0.0f);

  right.ScreenTopOn(true);
  EXPECT_TRUE(right.IsScreenTopOn());
  right.ScreenTopOn(false);
  // Leaving the top has to bring the canvas back to its order of 100; a lower value than the top
  // one would not be enough.
  EXPECT_EQ(object.GetComponent<engine::Canvas>()->SortingOrder(), 100);
}

// The panels' contents on the booted game: the panels are screens of their own, made here
// the way their asset would lay them out.
class HudPanelsOnTheGame : public hud_testing::HudTotalTest {
 protected:
  engine::Handle<engine::Text> MakeText(engine::SceneObject& parent, const char* name) {
    return &parent.CreateChild(name).AddComponent<engine::Text>();
  }
  engine::Handle<engine::Button> MakeButton(engine::SceneObject& parent, const char* name) {
    return &parent.CreateChild(name).AddComponent<engine::Button>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      boot.Frame();
    }
  }
};

TEST_F(HudPanelsOnTheGame, TheTopBarShowsTheCurrenciesAndTheBoostWhileItRuns) {
  StartPlay(2);
  engine::SceneObject& object = boot.runtime.CreateObject("HUD");
  // The object stays inactive while its texts are wired, so the panel first becomes active with
  // its handles filled.
  object.SetActive(false);
  auto& top = object.AddComponent<HUD>();
  top.MoneyText = MakeText(object, "Money");
  top.CashText = MakeText(object, "Cash");
  top.BoostValueText = MakeText(object, "Multiplier");
  object.SetActive(true);
  SetMoney(1500);
  top.OnShowBefore();
  top.OnShowBefore();  // a second show binds once more, not twice
  EXPECT_EQ(top.MoneyText->String(),
            Varnholt::Utility::CalculateMoneyToString(engine::BigInteger(1500)));
  EXPECT_FALSE(top.BoostValueText->Owner().ActiveSelf());
  BoostSystem& boost = boot.Root().BoostSystem();
  // Adding the end time does not show the multiplier yet; the text appears once the timer tick has
  // turned the boost flag on.
  boost.AddEndTime();
  Frames(70);  // the one-second tick sees the boost
  EXPECT_TRUE(boost.IsBoost.Value());
  EXPECT_TRUE(top.BoostValueText->Owner().ActiveSelf());
  // The format drops trailing zeros: a value of 2.0 reads "x2" and 1.5 reads "x1.5".
  EXPECT_EQ(top.BoostValueText->String(), fmt::format("x{:g}", boost.BoostIncreamentValue.Value()));
  User().Cash.Set(42);
  // No frame runs in between: the text is bound to the gem count and changes within the Set call.
  EXPECT_EQ(top.CashText->String(), "42");
}

TEST_F(HudPanelsOnTheGame, TheBottomBarsAbilityAndCostumeSayComingSoonAndItShowsTheBoostTime) {
  StartPlay(2);
  // Opened through the UI service like every screen, from a template laid out here.
  Varnholt::RegisterScreen<HUDBottom>(boot.runtime.GetAssets(), Varnholt::UIBaseType::Page,
                                      [this](Varnholt::ScreenBuilder&, HUDBottom& bottom) {
                                        bottom.AbilityBtn = MakeButton(bottom.Owner(), "Ability");
                                        bottom.CostumeBtn = MakeButton(bottom.Owner(), "Costume");
                                        bottom.BoostTime = MakeText(bottom.Owner(), "BoostTime");
                                      });
  Varnholt::UISystem& ui = boot.Root().UISystem();
  // Opening completes over the next frames, and the layout callback fills the handles on the way,
  // so the panel is fetched only after them.
  ui.OpenUI<HUDBottom>();
  Frames(5);
  HUDBottom* bottom = ui.GetUI<HUDBottom>();
  ASSERT_NE(bottom, nullptr);
  for (engine::Button* button : {bottom->AbilityBtn.Get(), bottom->CostumeBtn.Get()}) {
    SCOPED_TRACE(button->Owner().Name());
    button->OnClick().Invoke();
    Frames(5);
    PopupToastmessage* toast = ui.GetUI<PopupToastmessage>();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->Owner().ActiveInHierarchy());
    EXPECT_EQ(toast->desc->String(), UiTables::Text("str_upgrade_allclear"));
    EXPECT_FALSE(toast->title->Owner().ActiveSelf()) << "no title";
    // The first button's toast is closed before the second click; left open, it would satisfy the
    // checks even if the second button did nothing.
    ui.ClosePopupAll();
    Frames(5);
  }
  bottom->UpdateBoostTime(90);
  EXPECT_EQ(bottom->BoostTime->String(), Varnholt::Utility::GetTimeStringFormattingShort(90));
}

TEST_F(HudPanelsOnTheGame, TheLeftColumnReusesAHiddenIconBeforeMakingOne) {
  engine::SceneObject& object = boot.runtime.CreateObject("HUDLeft");
  auto& left = object.AddComponent<HUDLeft>();
  EXPECT_EQ(left.GetCachedObject(), nullptr) << "no template, no icon";
  engine::SceneObject& root = object.CreateChild("Icons");
  left.PackageIconRoot = root.GetHandle();
  int made = 0;
  left.PackageIconTemplate = [&made](engine::SceneObject& parent) -> engine::SceneObject& {
    ++made;
    engine::SceneObject& icon = parent.CreateChild("Icon");
    // A scale other than 1 shows that the column resets an icon's scale when it hands it out.
    icon.SetLocalScale({3.0f, 3.0f, 3.0f});
    return icon;
  };
  engine::SceneObject* first = left.GetCachedObject();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Parent(), &root);
  EXPECT_FLOAT_EQ(first->LocalScale().x, 1.0f);
  EXPECT_NE(left.GetCachedObject(), first) << "an icon in use is not handed out again";
  // Being inactive is what marks an icon as free, so the next request returns this one.
  first->SetActive(false);
  EXPECT_EQ(left.GetCachedObject(), first);
  // Three requests came after the template was set: the first two each made an icon, since none
  // was free, and the third reused the hidden one.
  EXPECT_EQ(made, 2);
}

}  // namespace
