/*
 * Checks the toast popups from opening to closing: their texts, icons, timing, key reward, text
 * fitting and drawn picture. Toasts are opened with a callback that fills them on load and a close
 * action, and then frames are run until their animation has ended them. The tests do not call
 * Hide; they watch the close action and the open popup count to see that the end of the animation
 * also closes the bookkeeping. When a welcome toast carries a reward, that closing waits until the
 * test runs the recorded flight's land callback.
 */
#include "ui/framework/popups/popup_toastmessage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/popups/popup_test_fixture.h"

namespace {

using popuptest::PopupTest;

// Show, then the rest at "Idle", then the hide.
constexpr float kShowSeconds = 0.25f;
// The tests add these two to kHoldSeconds to find a toast's end, so both must match the lengths
// the toast animation really has.
constexpr float kHideSeconds = 0.2f;

// Adds a count of close actions to the popup fixture, so tests can tell a missing close from a
// doubled one.
class PopupToastmessageTest : public PopupTest {
 protected:
  // The fill callback runs when the popup loads, which puts the texts in place before the test
  // looks at the toast.
  PopupToastmessage* OpenToast(std::function<void(PopupToastmessage*)> fill) {
    return Open<PopupToastmessage>(std::move(fill), [this] { ++closes; });
  }
  int closes = 0;
};

// Looks at the toast just before and just after its expected end, so both an early and a late
// close would fail.
TEST_F(PopupToastmessageTest, EndsByItsOwnAnimationAndThenClosesItsBookkeeping) {
  PopupToastmessage* toast = OpenToast([](PopupToastmessage* t) { t->Show("", "No ads now."); });
  ASSERT_NE(toast, nullptr);
  // Stops 0.1 s short of the end of the hold. The margin also leaves room for the two frames that
  // Open has already run.
  Seconds(kShowSeconds + PopupToastmessage::kHoldSeconds - 0.1f);
  EXPECT_TRUE(Visible(toast)) << "still resting on screen";
  EXPECT_EQ(screens.GetOpenPopupCount(), 1);
  EXPECT_EQ(closes, 0);
  // Makes up the 0.1 s left out above, adds the 0.2 s hide and goes 0.05 s past it.
  Seconds(0.1f + kHideSeconds + 0.05f);
  EXPECT_FALSE(Visible(toast));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(screens.GetOpenPopupCount(), 0);
  EXPECT_TRUE(flights.empty());
  // Runs on after the end to catch a close action that fires a second time.
  Seconds(1.0f);
  EXPECT_EQ(closes, 1);
}

// The reward shown belongs to the stage before the current one. At stage 2 the toast reads stage
// 1's row and shows x3; at stage 3 it reads stage 2's row, whose count is 0, and hides the box;
// stage 1 has no row before it.
TEST_F(PopupToastmessageTest, WelcomeShowsTheKeysThePreviousStageEarnedAndFliesThem) {
  struct Case {
    const char* what;
    int stage;
    const char* title;
    bool reward;
    const char* amount;
  };
  const Case cases[] = {
      {"first stage: no previous stage", 1, "Welcome to Fish Stand!", false, ""},
      {"after a stage whose clear gave 3 keys", 2, "Welcome to Noodle Bar!", true, "x3"},
      {"after a stage whose clear gave none", 3, "Welcome to Harbour Grill!", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so the counters left by the previous toast are cleared first.
    closes = 0;
    flights.clear();
    // Has to be set before the toast opens, because ShowNewStage runs in the load callback and
    // takes the stage from the hook.
    stage = c.stage;
    PopupToastmessage* toast = OpenToast([](PopupToastmessage* t) { t->ShowNewStage(); });
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->title->String(), c.title);
    EXPECT_TRUE(Shown(toast->title.Get()));
    EXPECT_EQ(toast->desc->String(), "New guests are on their way.");
    EXPECT_EQ(Shown(toast->RewardObj.Get()), c.reward);
    if (c.reward) {
      EXPECT_EQ(toast->RewardValue->String(), c.amount);
    }
    Seconds(kShowSeconds + PopupToastmessage::kHoldSeconds + kHideSeconds + 0.1f);
    EXPECT_FALSE(Visible(toast));
    if (!c.reward) {
      EXPECT_TRUE(flights.empty());
      EXPECT_EQ(closes, 1);
      continue;
    }
    // The opener's close action waits for the keys to land on the HUD.
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].type, static_cast<int>(Config::RewardType::Item));
    EXPECT_EQ(flights[0].idx, 1);
    EXPECT_EQ(flights[0].count, 3);
    // The banner is already gone here, yet the popup still counts as open until the flight lands.
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(screens.GetOpenPopupCount(), 1);
    flights[0].land();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(screens.GetOpenPopupCount(), 0);
    // Runs the same landing callback again to show that a repeated landing does not close twice.
    flights[0].land();
    EXPECT_EQ(closes, 1) << "a close runs once";
  }
}

// Opens the variants one after another in a single fixture, so a line or icon left over from the
// previous variant would show up in the next.
TEST_F(PopupToastmessageTest, VariantsSetTheirOwnLines) {
  struct Case {
    const char* what;
    std::function<void(PopupToastmessage*)> fill;
    bool titleShown;
    const char* desc;
    const char* iconSprite;
  };
  // The order matters: the first case hides the title and the second has to bring it back. The
  // last case does the same after two variants without a title. An empty sprite name still expects
  // the icon node itself to be shown.
  const Case cases[] = {
      {"plain with an empty title", [](PopupToastmessage* t) { t->Show("", "Not enough gems."); },
       false, "Not enough gems.", ""},
      {"welcome shows the title line again", [](PopupToastmessage* t) { t->ShowNewStage(); }, true,
       "New guests are on their way.", "Stage_Icon_1"},
      {"no next stage yet", [](PopupToastmessage* t) { t->ShowPrepareStage(); }, false,
       "More towns soon!", ""},
      {"boost token of 250 shows 2", [](PopupToastmessage* t) { t->ShowUseToken(7); }, false,
       "Income x2 for a while.", "Shop_Package_1"},
      {"plain with a title", [](PopupToastmessage* t) { t->Show("Event", "Opens at stage 5."); },
       true, "Opens at stage 5.", ""},
  };
  // Stage 1 has no previous stage, so the welcome case carries no reward. That keeps the reward
  // box hidden and lets the toast close without a landing.
  stage = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PopupToastmessage* toast = OpenToast(c.fill);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(Shown(toast->title.Get()), c.titleShown);
    EXPECT_EQ(toast->desc->String(), c.desc);
    EXPECT_TRUE(Shown(toast->icon.Get()));
    EXPECT_EQ(toast->icon->Sprite(), c.iconSprite);
    EXPECT_FALSE(Shown(toast->RewardObj.Get()));
    // Gives the toast time to run out before the next case opens one.
    Seconds(4.0f);
  }
  EXPECT_TRUE(flights.empty());
}

// A title or line too wide for its place on the banner is set smaller until it fits; a short
// one keeps its size, also after a long one was shown before it.
TEST_F(PopupToastmessageTest, TextTooWideForTheBannerIsSetSmallerToFit) {
  const std::string longTitle = "Welcome to the Cherry Blossom Night Market!";
  PopupToastmessage* toast =
      OpenToast([&](PopupToastmessage* t) { t->Show(longTitle, "Short line."); });
  ASSERT_NE(toast, nullptr);
  // The width the layout gives the text. The comparison below allows half a pixel for rounding.
  const auto room = [](const engine::Text* text) {
    return text->Owner().GetComponent<engine::RectTransform>()->Size().x;
  };
  // 28 is the title's normal size and 24 that of the line below. The long title must shrink while
  // the short line stays at 24, so the two are fitted separately.
  EXPECT_LT(toast->title->FontSize(), 28.0f);
  EXPECT_LE(toast->title->PreferredSize().x, room(toast->title.Get()) + 0.5f);
  EXPECT_FLOAT_EQ(toast->desc->FontSize(), 24.0f);
  // Fills the toast that is still open, so the title starts from its reduced size and must return
  // to 28.
  toast->Show("Event", "Short line.");
  EXPECT_FLOAT_EQ(toast->title->FontSize(), 28.0f);
}

// Opening a toast from inside the close action of the same toast must not lose the new toast's own
// close action.
TEST_F(PopupToastmessageTest, ReopenedFromItsCloseActionKeepsTheNewBookkeeping) {
  int opened = 0;
  std::function<void()> again;
  // Captures itself by reference so that it can be passed on as the next close action. The first
  // close raises opened to 1 and opens the second toast; the second close raises it to 2 and stops
  // there.
  again = [this, &opened, &again] {
    if (++opened < 2) {
      screens.OpenUI<PopupToastmessage>([](PopupToastmessage* t) { t->Show("", "Second."); },
                                        again);
    }
  };
  screens.OpenUI<PopupToastmessage>([](PopupToastmessage* t) { t->Show("", "First."); }, again);
  // Long enough for the first toast to end, but short enough that the second is still on screen.
  Seconds(3.0f);
  PopupToastmessage* toast = screens.GetUI<PopupToastmessage>();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(Visible(toast));
  EXPECT_EQ(toast->desc->String(), "Second.");
  Seconds(3.0f);
  EXPECT_EQ(opened, 2) << "the second toast's own close ran at its end";
  EXPECT_EQ(screens.GetOpenPopupCount(), 0);
}

// The picture a player sees: a banner across the top over the game, left to right the stage
// icon, the welcome title over its line, and the box of keys the last stage earned.
TEST_F(PopupToastmessageTest, ScreenshotShowsTheBannerAndItsPartsWhereTheLayoutPutsThem) {
  using screentest::InkInside;
  using screentest::Shows;
  using screentest::Within;
  // Stage 2 follows the stage that gave 3 keys, so the reward box is drawn and its parts can be
  // measured.
  stage = 2;
  PopupToastmessage* toast = OpenToast([](PopupToastmessage* t) { t->ShowNewStage(); });
  Settle();
  ASSERT_NE(toast, nullptr);
  const screentest::Picture shot = Screenshot("popup_toastmessage");
  ASSERT_TRUE(shot.Loaded());
  const engine::Image* banner = ImageAt(toast, "Banner");
  const engine::Image* rewardBox = ImageAt(toast, "Banner/RewardObj");
  const auto bannerBox = Place(banner);
  const auto icon = Place(toast->icon.Get());
  const auto title = Place(toast->title.Get());
  const auto desc = Place(toast->desc.Get());
  const auto reward = Place(rewardBox);
  const auto rewardIcon = Place(toast->RewardIcon.Get());
  const auto rewardValue = Place(toast->RewardValue.Get());
  // Stops the test if a part is not drawn, since the optionals are dereferenced from here on.
  ASSERT_TRUE(bannerBox && icon && title && desc && reward && rewardIcon && rewardValue);

  // The layout: a banner centred across the upper screen holding every part, in a row.
  EXPECT_NEAR(bannerBox->Center().x, shot.Width() * 0.5f, 1.0f);
  EXPECT_LT(bannerBox->YMax(), shot.Height() * 0.4f);
  for (const engine::Rect* part : {&*icon, &*title, &*desc, &*reward}) {
    EXPECT_TRUE(Within(*part, *bannerBox));
  }
  EXPECT_LE(icon->XMax(), title->x);
  EXPECT_LT(title->Center().y, desc->Center().y);
  EXPECT_LE(desc->XMax(), reward->x);
  EXPECT_TRUE(Within(*rewardIcon, *reward));
  EXPECT_TRUE(Within(*rewardValue, *reward));

  // The pixels: the game stays plain around the banner (a toast has no dimmer), the banner's
  // colour over it, the icons in theirs and the texts inside their boxes.
  const float width = static_cast<float>(shot.Width());
  EXPECT_TRUE(Shows(shot, {0.0f, 0.0f, width, bannerBox->y}, kBackdrop));
  EXPECT_TRUE(
      Shows(shot, {0.0f, bannerBox->YMax(), width, shot.Height() - bannerBox->YMax()}, kBackdrop));
  // What the banner looks like once blended over the game. It must differ clearly from the bare
  // backdrop, or the colour checks below would prove nothing.
  const engine::Color band = screentest::Over(banner->Color(), kBackdrop);
  EXPECT_FALSE(screentest::Near(band.ToBytes(), kBackdrop, 30));
  // The strip between the banner's left edge and the icon holds no other part, so it should show
  // the plain band colour.
  EXPECT_TRUE(
      Shows(shot, {bannerBox->x, bannerBox->y, icon->x - bannerBox->x, bannerBox->height}, band))
      << "the banner's left end";
  EXPECT_TRUE(Shows(shot, *icon, screentest::BodyColour(*toast->icon), 0.5));
  // Left-aligned, and the two boxes overlap a little: what would spill is on the right, and
  // the line under the title must not run off the banner's bottom.
  EXPECT_TRUE(InkInside(shot, *title, band, screentest::kRight));
  EXPECT_TRUE(InkInside(shot, *desc, band, screentest::kRight | screentest::kBottom));
  EXPECT_TRUE(Shows(shot, *reward, rewardBox->Color(), 0.4));
  ASSERT_TRUE(toast->RewardIcon->HasSprite()) << "the key's icon";
  EXPECT_TRUE(Shows(shot, *rewardIcon, screentest::BodyColour(*toast->RewardIcon), 0.5));
  EXPECT_TRUE(InkInside(shot, *rewardValue, rewardBox->Color()));
}

// The event toast has its own type and registration, so opening it leaves no PopupToastmessage to
// be found. It still follows the same hold time and runs its close action once.
TEST_F(PopupToastmessageTest, TheLockedEventToastIsTheSameToastOnItsOwnAsset) {
  auto* toast = Open<PopupToastEventUnfulfilled>(
      [](PopupToastEventUnfulfilled* t) { t->Show("Event locked", "Clear more stages."); },
      [this] { ++closes; });
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(screens.GetUI<PopupToastmessage>(), nullptr) << "a screen of its own";
  EXPECT_EQ(toast->title->String(), "Event locked");
  Seconds(kShowSeconds + PopupToastmessage::kHoldSeconds + kHideSeconds + 0.1f);
  EXPECT_FALSE(Visible(toast));
  EXPECT_EQ(closes, 1);
}

// SetText takes a text key and shows the localized line, whereas Show on the larger toast is given
// finished text.
TEST_F(PopupToastmessageTest, SmallToastShowsOneLocalizedLineAndClosesOnce) {
  auto* toast = Open<PopupToastSmall>(
      [](PopupToastSmall* t) { t->SetText("str_event_rapidcat_leave"); }, [this] { ++closes; });
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->Desc->String(), "The speedy cat has gone home.");
  // Lets the show finish so that the picture is taken with the band at rest. The waits further
  // down count from this point.
  Seconds(kShowSeconds);
  {
    // The picture: one slim band low on the screen over the plain game, its line inside it.
    const screentest::Picture shot = Screenshot("popup_toast_small");
    ASSERT_TRUE(shot.Loaded());
    const engine::Image* band = ImageAt(toast, "Band");
    const auto bandBox = Place(band);
    const auto line = Place(toast->Desc.Get());
    ASSERT_TRUE(bandBox && line);
    EXPECT_NEAR(bandBox->Center().x, shot.Width() * 0.5f, 1.0f);
    EXPECT_GT(bandBox->y, shot.Height() * 0.6f);
    EXPECT_TRUE(screentest::Within(*line, *bandBox));
    const float width = static_cast<float>(shot.Width());
    EXPECT_TRUE(screentest::Shows(shot, {0.0f, 0.0f, width, bandBox->y}, kBackdrop));
    EXPECT_TRUE(screentest::Shows(
        shot, {0.0f, bandBox->YMax(), width, shot.Height() - bandBox->YMax()}, kBackdrop));
    const engine::Color shade = screentest::Over(band->Color(), kBackdrop);
    EXPECT_FALSE(screentest::Near(shade.ToBytes(), kBackdrop, 30));
    EXPECT_TRUE(screentest::Shows(shot, *bandBox, shade, 0.7));
    EXPECT_TRUE(screentest::InkInside(shot, *line, shade));
  }
  // Again 0.1 s short of the end of the hold; the next wait makes that up and runs past the hide.
  Seconds(PopupToastSmall::kHoldSeconds - 0.1f);
  EXPECT_TRUE(Visible(toast));
  EXPECT_EQ(closes, 0);
  Seconds(0.1f + kHideSeconds + 0.05f);
  EXPECT_FALSE(Visible(toast));
  EXPECT_EQ(closes, 1);
  Seconds(1.0f);
  EXPECT_EQ(closes, 1);
}

}  // namespace
