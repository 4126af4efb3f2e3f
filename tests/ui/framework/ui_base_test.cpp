/*
 * Checks the life of a screen: showing, resting, hiding, and the hooks and side effects on the
 * way. Test screens write their steps into a shared journal, and a test compares it with the
 * expected order after running enough frames. Many cases come in pairs, with and without an
 * animator, because a screen without one shows and hides at once and skips the animated steps.
 * Other tests follow what a screen does to its surroundings: the lock node, the popup bookkeeping,
 * the world camera and the HUD panel.
 */
#include "ui/framework/ui_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/framework/ui_test_fixture.h"

namespace uiframe_test {

// A popup for the self-ending toast test. It has its own path, so it can be registered there with
// a toast animator without touching the other popups.
struct ToastNotice : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/ToastNotice"};
};
// A bare full-screen page. The camera behaviour under test comes from the base class.
struct PageCover : Varnholt::FullScreenUI {
  static constexpr UIPathAttribute UIPath{"UI/Page/PageCover"};
};
// A second page type with its own path, so that two full-screen pages can be open at the same
// time.
struct OtherPageCover : Varnholt::FullScreenUI {
  static constexpr UIPathAttribute UIPath{"UI/Page/OtherPageCover"};
};

namespace {

class UIBaseTest : public UiFixture {
 protected:
  // Opens the screen, lets it come to rest, closes it by its close button and lets the hide
  // finish; the caller's close action and after-hide hook write into the journal too.
  template <class T>
  T* OpenAndCloseByButton() {
    // The after-hide hook is set while loading, and the close action is handed to OpenUI. Both
    // write to the journal, so their place among the screen's own steps can be compared.
    T* screen =
        Open<T>([this](T* s) { s->OnUIHideAfter = [this] { journal.push_back("OnUIHideAfter"); }; },
                [this] { journal.push_back("OnClose"); });
    // Needed before the tap: an animated screen's close button ignores taps for a short time after
    // the screen becomes active.
    Settle();
    Tap(*screen->closeBtn);
    Settle();
    return screen;
  }
};

// The close action is expected before the hide steps, and the after-hide hook as the last entry.
// At the end the lock is down and no popup is counted as open.
TEST_F(UIBaseTest, ShowAndHideRunTheirStepsInOrder) {
  struct Case {
    const char* name;
    std::function<UIBase*()> run;
  };
  const Journal expected{"OnShowBefore", "OnShowAfter", "OnClose",
                         "OnHideBefore", "OnHideAfter", "OnUIHideAfter"};
  // Without an animator nothing enters "Hide", so OnHideBefore is not reached.
  const Journal expectedInstant{"OnShowBefore", "OnShowAfter", "OnClose", "OnHideAfter",
                                "OnUIHideAfter"};
  // The callbacks return the base type, so two different popup types can share one table.
  const std::vector<std::pair<Case, Journal>> cases{
      {{"animated", [this] { return OpenAndCloseByButton<PopupA>(); }}, expected},
      {{"instant", [this] { return OpenAndCloseByButton<PopupPlain>(); }}, expectedInstant},
  };
  for (const auto& [c, want] : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    UIBase* screen = c.run();
    EXPECT_EQ(journal, want);
    EXPECT_FALSE(Visible(screen));
    EXPECT_FALSE(lock->ActiveSelf());
    EXPECT_EQ(ui.GetOpenPopupCount(), 0);
  }
}

// With an animator, the load callback finds the lock up and the first child switched off; without
// one, the lock is down and the child already on. Both cases end in the same state at rest.
TEST_F(UIBaseTest, LockScreenAndChildrenWaitForTheVisibleShow) {
  struct Case {
    const char* name;
    std::function<void(std::function<void(UIBase*)>)> open;
    bool lockUpAtLoad;
  };
  const std::vector<Case> cases{
      {"animated", [this](auto seen) { ui.OpenUI<PopupA>([seen](PopupA* s) { seen(s); }); }, true},
      {"instant", [this](auto seen) { ui.OpenUI<PopupPlain>([seen](PopupPlain* s) { seen(s); }); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool lockAtLoad = false;
    bool bodyAtLoad = false;
    UIBase* screen = nullptr;
    // The values are taken inside the load callback because the frames that follow may already
    // change them.
    c.open([&](UIBase* s) {
      screen = s;
      lockAtLoad = lock->ActiveSelf();
      bodyAtLoad = s->Owner().Child(0).ActiveSelf();
    });
    Frames(2);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(lockAtLoad, c.lockUpAtLoad);
    EXPECT_EQ(bodyAtLoad, !c.lockUpAtLoad);
    Settle();
    EXPECT_FALSE(lock->ActiveSelf());
    EXPECT_TRUE(screen->Owner().Child(0).ActiveSelf());
    EXPECT_EQ(screen->CurrentPhase(), UIBase::Phase::AtRest);
  }
}

// The after-hide hook is used up by one hide. The second hide finds no hook, so afterHide stays at
// 1, and the replacement assigned during the run never fires.
TEST_F(UIBaseTest, HooksRunOncePerAssignment) {
  int afterHide = 0;
  int replacement = 0;
  PopupA* popup = Open<PopupA>([&](PopupA* s) {
    s->OnUIHideAfter = [&afterHide, &replacement, s] {
      // Assigned while the hook runs: lost when the hook is cleared after it. The hook goes
      // on using its own captures afterwards, which must still be there.
      s->OnUIHideAfter = [&replacement] { ++replacement; };
      ++afterHide;
    };
  });
  Settle();
  popup->Hide();
  Settle();
  // Opened without a load callback this time, so nothing sets the hook again.
  ui.OpenUI<PopupA>();
  Settle();
  popup->Hide();
  Settle();
  EXPECT_EQ(afterHide, 1);
  EXPECT_EQ(replacement, 0);
}

// A tap 0.3 s after activation is ignored and one about 0.6 s after it closes the popup, so the
// lock ends somewhere between. The second round reopens the same popup to show that the lock
// starts afresh.
TEST_F(UIBaseTest, CloseButtonIgnoresTapsForTheTouchLockAfterEachActivation) {
  PopupA* popup = Open<PopupA>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Seconds(0.3f);
    Tap(*popup->closeBtn);
    EXPECT_EQ(ui.GetOpenPopupLastUI(), popup) << "a tap inside the lock does nothing";
    Seconds(0.3f);
    Tap(*popup->closeBtn);
    EXPECT_EQ(ui.GetOpenPopupCount(), 0);
    Settle();
    ASSERT_FALSE(Visible(popup));
    ui.OpenUI<PopupA>();
    Frames(1);
  }
}

// No frames are run between the tap and the checks, so both the touch lock and the hide animation
// must be absent.
TEST_F(UIBaseTest, CloseButtonOfAScreenWithoutAnimatorWorksAtOnce) {
  PopupPlain* popup = Open<PopupPlain>();
  Tap(*popup->closeBtn);
  EXPECT_FALSE(Visible(popup));
  EXPECT_EQ(ui.GetOpenPopupCount(), 0);
}

// A second Show must not restart the opening: the content stays on, the button stays usable and no
// step is written to the journal.
TEST_F(UIBaseTest, ShowOnAnOpenScreenLeavesItAlone) {
  PopupA* popup = OpenAndSettle<PopupA>();
  journal.clear();
  popup->Show();
  Settle();
  EXPECT_TRUE(popup->Owner().Child(0).ActiveSelf());
  EXPECT_TRUE(popup->closeBtn->IsInteractable());
  EXPECT_TRUE(journal.empty());
}

// Hiding a popup that is already hidden still runs a waiting close action, but it plays no
// animation and so reaches none of the hide steps.
TEST_F(UIBaseTest, HideOfAnInactiveAnimatedScreenPlaysNothing) {
  PopupA* popup = OpenAndSettle<PopupA>();
  popup->Hide();
  Settle();
  journal.clear();
  int closeActions = 0;
  // Set by hand, because no OpenUI call comes before this Hide to put a close action in place.
  popup->OnUIHide = [&closeActions] { ++closeActions; };
  popup->Hide();
  Settle();
  EXPECT_EQ(closeActions, 1);
  EXPECT_TRUE(journal.empty()) << "no hide animation, so no OnHideAfter";
}

// The animator alone takes this toast through its hide steps. Since Hide is not called, the popup
// stays in the bookkeeping as the last open one, although it can no longer be seen.
TEST_F(UIBaseTest, ToastRunsIntoItsHideOnItsOwn) {
  constexpr float kHold = 1.0f;
  Varnholt::RegisterScreen<ToastNotice>(runtime.GetAssets(), UIBaseType::Popup,
                                        [this](Varnholt::ScreenBuilder& b, ToastNotice& s) {
                                          // The journal is attached while the screen is built, so
                                          // that the first show step is already recorded.
                                          s.journal = &journal;
                                          b.Node(b.Root(), "Text");
                                          b.Animator(s, Varnholt::StockToastAnimator(kHold));
                                        });
  ToastNotice* toast = Open<ToastNotice>();
  Settle();
  EXPECT_TRUE(Visible(toast));
  // Settle has already covered the show and part of the hold, so one more hold time takes the
  // toast past its end.
  Seconds(kHold);
  EXPECT_FALSE(Visible(toast));
  EXPECT_EQ(journal, (Journal{"OnShowBefore", "OnShowAfter", "OnHideBefore", "OnHideAfter"}));
  // Hide never ran, so neither did the close bookkeeping it carries.
  EXPECT_TRUE(static_cast<bool>(toast->OnUIHide));
  EXPECT_EQ(ui.GetOpenPopupLastUI(), toast);
}

// The recorded list holds one entry for each camera call: false on opening, then true on closing.
// With no animator, Hide takes effect before the next line runs.
TEST_F(UIBaseTest, FullScreenPageTurnsTheWorldCameraOffWhileOpen) {
  Varnholt::RegisterScreen<PageCover>(runtime.GetAssets(), UIBaseType::Page,
                                      [](Varnholt::ScreenBuilder&, PageCover&) {});
  std::vector<bool> camera;
  ui.setWorldCameraActive = [&camera](bool active) { camera.push_back(active); };
  PageCover* page = Open<PageCover>();
  EXPECT_EQ(camera, (std::vector<bool>{false}));
  page->Hide();
  EXPECT_EQ(camera, (std::vector<bool>{false, true}));
  EXPECT_FALSE(Visible(page));
}

// A page closed over another full-screen page leaves the world hidden until the last one goes.
TEST_F(UIBaseTest, TheWorldStaysHiddenUntilTheLastFullScreenPageCloses) {
  Varnholt::RegisterScreen<PageCover>(runtime.GetAssets(), UIBaseType::Page,
                                      [](Varnholt::ScreenBuilder&, PageCover&) {});
  Varnholt::RegisterScreen<OtherPageCover>(runtime.GetAssets(), UIBaseType::Page,
                                           [](Varnholt::ScreenBuilder&, OtherPageCover&) {});
  std::vector<bool> camera;
  ui.setWorldCameraActive = [&camera](bool active) { camera.push_back(active); };
  PageCover* under = Open<PageCover>();
  OtherPageCover* over = Open<OtherPageCover>();
  over->Hide();
  // Closing the upper page sends the camera state once more, and it is still false. The true comes
  // when the lower page closes as well.
  EXPECT_EQ(camera, (std::vector<bool>{false, false})) << "the page under it still covers it";
  under->Hide();
  EXPECT_EQ(camera, (std::vector<bool>{false, false, true}));
}

TEST_F(UIBaseTest, HudSlidingPopupLeavesTheHudAloneDuringTheHudTutorial) {
  Varnholt::RegisterScreen<PopupSlider>(
      runtime.GetAssets(), UIBaseType::Popup, [](Varnholt::ScreenBuilder& b, PopupSlider& s) {
        // These settings decide which HUD groups the popup moves and to what state; the normal
        // case sees showUIAni as ScreenAction(false).
        s.anitype = HUDType::OnlyTop;
        s.toptype = HUDType::All;
        s.showUIAni = false;
        b.Animator(s, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
      });
  struct Case {
    const char* name;
    bool tutorialRuns;
    Journal expected;
  };
  const std::vector<Case> cases{
      {"tutorial 1 running", true, {}},
      // Alone on screen: slides its group to the wanted state and raises the other.
      {"normal", false, {"ScreenAction(false)", "ScreenTopOn(true)"}},
  };
  // Opened once and kept for both cases, so its state has to be put back at the end of a round.
  HudPanel* panel = Open<HudPanel>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reports a running tutorial for key "1" alone, and in the first case alone. It holds c by
    // reference, which is valid for this round, and the next round replaces it.
    ui.isTutorialActive = [&c](std::string_view key) { return c.tutorialRuns && key == "1"; };
    journal.clear();
    ui.OpenUI<PopupSlider>();
    Frames(2);
    EXPECT_EQ(journal, c.expected);
    ui.GetUI<PopupSlider>()->Hide();
    Settle();
    // Restores the panel's starting state, so the next case is not affected by what the popup did
    // to the HUD.
    panel->slidIn = true;
    panel->raised = false;
  }
}

}  // namespace
}  // namespace uiframe_test
