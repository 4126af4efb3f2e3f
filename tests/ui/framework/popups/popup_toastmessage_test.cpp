#include "ui/framework/popups/popup_toastmessage.h"

#include <gtest/gtest.h>

#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/popups/popup_test_fixture.h"

namespace {

using popuptest::PopupTest;

// Show, then the rest at "Idle", then the hide.
constexpr float kShowSeconds = 0.25f;
constexpr float kHideSeconds = 0.2f;

class PopupToastmessageTest : public PopupTest {
 protected:
  PopupToastmessage* OpenToast(std::function<void(PopupToastmessage*)> fill) {
    return Open<PopupToastmessage>(std::move(fill), [this] { ++closes; });
  }
  int closes = 0;
};

TEST_F(PopupToastmessageTest, EndsByItsOwnAnimationAndThenClosesItsBookkeeping) {
  PopupToastmessage* toast = OpenToast([](PopupToastmessage* t) { t->Show("", "No ads now."); });
  ASSERT_NE(toast, nullptr);
  Seconds(kShowSeconds + PopupToastmessage::kHoldSeconds - 0.1f);
  EXPECT_TRUE(Visible(toast)) << "still resting on screen";
  EXPECT_EQ(screens.GetOpenPopupCount(), 1);
  EXPECT_EQ(closes, 0);
  Seconds(0.1f + kHideSeconds + 0.05f);
  EXPECT_FALSE(Visible(toast));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(screens.GetOpenPopupCount(), 0);
  EXPECT_TRUE(flights.empty());
  Seconds(1.0f);
  EXPECT_EQ(closes, 1);
}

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
    closes = 0;
    flights.clear();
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
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(screens.GetOpenPopupCount(), 1);
    flights[0].land();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(screens.GetOpenPopupCount(), 0);
    flights[0].land();
    EXPECT_EQ(closes, 1) << "a close runs once";
  }
}

TEST_F(PopupToastmessageTest, VariantsSetTheirOwnLines) {
  struct Case {
    const char* what;
    std::function<void(PopupToastmessage*)> fill;
    bool titleShown;
    const char* desc;
    const char* iconSprite;
  };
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
    Seconds(4.0f);
  }
  EXPECT_TRUE(flights.empty());
}

TEST_F(PopupToastmessageTest, ReopenedFromItsCloseActionKeepsTheNewBookkeeping) {
  int opened = 0;
  std::function<void()> again;
  again = [this, &opened, &again] {
    if (++opened < 2) {
      screens.OpenUI<PopupToastmessage>([](PopupToastmessage* t) { t->Show("", "Second."); },
                                        again);
    }
  };
  screens.OpenUI<PopupToastmessage>([](PopupToastmessage* t) { t->Show("", "First."); }, again);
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

TEST_F(PopupToastmessageTest, Screenshot) {
  stage = 2;
  OpenToast([](PopupToastmessage* t) { t->ShowNewStage(); });
  Settle();
  Screenshot("popup_toastmessage.png");
}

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

TEST_F(PopupToastmessageTest, SmallToastShowsOneLocalizedLineAndClosesOnce) {
  auto* toast = Open<PopupToastSmall>(
      [](PopupToastSmall* t) { t->SetText("str_event_rapidcat_leave"); }, [this] { ++closes; });
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->Desc->String(), "The speedy cat has gone home.");
  Seconds(kShowSeconds);
  Screenshot("popup_toast_small.png");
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
