/*
 * Checks how UISystem loads, caches, orders, hides and releases screens, using the small screens
 * that UiFixture registers. Open requests a screen, ticks twice for its load and returns it;
 * Settle then lets the show or hide animation finish. Where a test calls OpenUI directly and
 * checks without ticking, it asserts that the work is done inside the call. Builds counts how
 * often a template was built, which tells a reused instance from a new load, and the string lists
 * record which callbacks ran and in what order.
 */
#include "ui/framework/ui_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/framework/ui_test_fixture.h"

namespace uiframe_test {
namespace {

class UISystemTest : public UiFixture {};

// The second request joins the load already under way, and both of its callbacks are discarded,
// not queued.
TEST_F(UISystemTest, TwoOpensInOneFrameLoadOnceAndDropTheSecondCallbacks) {
  std::vector<std::string> calls;
  ui.OpenUI<PopupA>([&](PopupA*) { calls.push_back("first load"); },
                    [&] { calls.push_back("first close"); });
  ui.OpenUI<PopupA>([&](PopupA*) { calls.push_back("second load"); },
                    [&] { calls.push_back("second close"); });
  EXPECT_EQ(ui.GetUI<PopupA>(), nullptr) << "loading: nothing to return yet";
  Frames(2);
  EXPECT_EQ(Builds<PopupA>(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first load"}));
  Settle();
  // No tick follows Hide before the check, so the close action has to run inside the call and not
  // at the end of the animation.
  ui.GetUI<PopupA>()->Hide();
  EXPECT_EQ(calls, (std::vector<std::string>{"first load", "first close"}));
}

// The flags in UIPath decide the parent: HudPanel sets the first and goes under the HUD root,
// PageWorld sets the second and goes under the world canvas, PopupA sets neither.
TEST_F(UISystemTest, ScreensGoUnderTheRootTheirAddressAsksFor) {
  struct Case {
    const char* name;
    std::function<UIBase*()> open;
    engine::SceneObject* parent;
  };
  const std::vector<Case> cases{
      {"ordinary", [this] { return Open<PopupA>(); }, uiRoot},
      {"hud", [this] { return Open<HudPanel>(); }, hudRoot},
      {"world", [this] { return Open<PageWorld>(); }, world},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIBase* screen = c.open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Owner().Parent(), c.parent);
  }
}

// The orders are those of the first screen opened of each kind; a second popup gets 10100, as the
// next test shows.
TEST_F(UISystemTest, EachKindGetsItsLayerAndOrder) {
  struct Case {
    const char* name;
    std::function<UIBase*()> open;
    std::string layer;
    int order;
    bool overrides;
  };
  // Every kind sorts on its own layer, so pages stand over the floor's widgets ("InGame").
  const std::vector<Case> cases{
      {"page", [this] { return Open<PageWorld>(); }, "Page", 100, true},
      {"top", [this] { return Open<TopLayer>(); }, "Top", 20000, true},
      {"popup", [this] { return Open<PopupA>(); }, "Popup", 10000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Canvas* canvas = c.open()->GetCanvas();
    EXPECT_EQ(canvas->SortingLayerName(), c.layer);
    EXPECT_EQ(canvas->SortingOrder(), c.order);
    EXPECT_EQ(canvas->OverrideSorting(), c.overrides);
  }
}

// PopupA opens at 10000 and PopupB at 10100. Opening A again runs the new load callback on the
// same instance but does not raise it, so B remains the last popup.
TEST_F(UISystemTest, ReopeningAVisiblePopupKeepsItsPlaceAndReplacesItsCloseAction) {
  std::vector<std::string> calls;
  PopupA* a = Open<PopupA>({}, [&] { calls.push_back("old close"); });
  PopupB* b = OpenAndSettle<PopupB>();
  ui.OpenUI<PopupA>([&](PopupA* s) { calls.push_back(s == a ? "same instance" : "other"); },
                    [&] { calls.push_back("new close"); });
  EXPECT_EQ(Builds<PopupA>(), 1);
  EXPECT_EQ(Order(a), 10000);
  EXPECT_EQ(Order(b), 10100);
  EXPECT_EQ(ui.GetOpenPopupLastUI(), b);
  EXPECT_FALSE(lock->ActiveSelf()) << "an open screen puts no lock up";
  a->Hide();
  EXPECT_EQ(calls, (std::vector<std::string>{"same instance", "new close"}));
}

// One waiter is held per class, so the second call overwrites the first. It is used up by the show
// that runs it.
TEST_F(UISystemTest, GetUIWaiterRunsOnceAtTheNextShowAndASecondWaiterReplacesTheFirst) {
  std::vector<std::string> calls;
  EXPECT_EQ(ui.GetUI<PopupA>([&](UIBase*) { calls.push_back("first"); }), nullptr);
  EXPECT_EQ(ui.GetUI<PopupA>([&](UIBase*) { calls.push_back("second"); }), nullptr);
  PopupA* popup = Open<PopupA>();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  Settle();
  popup->Hide();
  // Lets the hide finish, so the next open is a full show from the cache and not a replay in the
  // middle of a hide.
  Settle();
  ui.OpenUI<PopupA>();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"})) << "a waiter runs once";
  // A shown class is returned at once and no waiter is kept for it.
  EXPECT_EQ(ui.GetUI<PopupA>([&](UIBase*) { calls.push_back("late"); }), popup);
  // Hiding and showing once more proves that "late" was neither run at once nor stored for a later
  // show.
  popup->Hide();
  Settle();
  ui.OpenUI<PopupA>();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

// UIPath is found through inheritance from PopupPlain. The empty builder skips Body, so this
// screen has no journal and is not counted in builds.
TEST_F(UISystemTest, SubclassWithoutAddressOpensByItsBaseAddress) {
  Varnholt::RegisterScreen<PopupPlainVariant>(runtime.GetAssets(), UIBaseType::Popup, {});
  EXPECT_NE(Open<PopupPlainVariant>(), nullptr);
}

TEST_F(UISystemTest, OutsideCacheModeAClosedPopupIsDestroyedThreeSecondsAfterItsHide) {
  ui.cacheMode = false;
  bool callerHook = false;
  // The caller replaces the after-hide hook: the service's destroy must not go with it.
  PopupA* popup =
      Open<PopupA>([&](PopupA* s) { s->OnUIHideAfter = [&callerHook] { callerHook = true; }; });
  Settle();
  // A handle turns false once its object is destroyed, while the popup pointer would dangle.
  engine::Handle<engine::SceneObject> object = popup->Owner().GetHandle();
  popup->Hide();
  EXPECT_EQ(ui.GetUI<PopupA>(), nullptr) << "leaves the cache when its hide starts";
  Settle();
  ASSERT_TRUE(callerHook);
  ASSERT_TRUE(object);
  // Settle has already used one second. With a delay of three, this check falls about three
  // seconds after Hide was called and the last one about four, which leaves room for the hide
  // animation.
  Seconds(UISystem::kPopupDestroyDelay - 1.0f);
  EXPECT_TRUE(object) << "still there within the three seconds";
  Seconds(1.0f);
  Frames(1);
  EXPECT_FALSE(object);
}

// The hiding popup has already left the cache, so the open builds a second instance. The old one's
// pending destroy must then remove only the old object and leave the new popup open.
TEST_F(UISystemTest, OutsideCacheModeReopeningDuringTheHideLoadsAFreshInstance) {
  ui.cacheMode = false;
  PopupA* old = OpenAndSettle<PopupA>();
  engine::Handle<engine::SceneObject> oldObject = old->Owner().GetHandle();
  old->Hide();
  PopupA* fresh = Open<PopupA>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(Builds<PopupA>(), 2);
  Settle();
  Seconds(UISystem::kPopupDestroyDelay);
  Frames(1);
  EXPECT_FALSE(oldObject);
  EXPECT_TRUE(Visible(fresh));
  EXPECT_EQ(ui.GetOpenPopupLastUI(), fresh);
}

// The delayed destroy applies to popups. GetUI also returns a hidden screen that is still cached,
// so getting the same pointer after the delay shows that it was kept.
TEST_F(UISystemTest, PagesStayCachedOutsideCacheMode) {
  ui.cacheMode = false;
  TopLayer* top = OpenAndSettle<TopLayer>();
  top->Hide();
  Settle();
  Seconds(UISystem::kPopupDestroyDelay + 1.0f);
  EXPECT_EQ(ui.GetUI<TopLayer>(), top);
}

TEST_F(UISystemTest, ReopeningAPopupWhileItHidesReplaysItsShow) {
  PopupA* popup = OpenAndSettle<PopupA>();
  popup->Hide();
  // Three ticks land inside the hide animation; the phase check below fails if the animation
  // becomes too short for that.
  Frames(3);
  ASSERT_EQ(popup->CurrentPhase(), UIBase::Phase::Hiding);
  journal.clear();
  ui.OpenUI<PopupA>();
  Settle();
  EXPECT_TRUE(Visible(popup));
  EXPECT_EQ(ui.GetOpenPopupLastUI(), popup);
  // OnHideAfter is absent because the interrupted hide never completes; the journal was cleared
  // after OnHideBefore had been written.
  EXPECT_EQ(journal, (Journal{"OnShowBefore", "OnShowAfter"}));
  // An interrupted hide must not leave the back button disabled, and the call below proves that it
  // still closes the popup.
  EXPECT_TRUE(ui.backButtonEnable);
  ui.ClosePopupBackBtn();
  Settle();
  EXPECT_FALSE(Visible(popup));
}

TEST_F(UISystemTest, FailedLoadsAreForgottenSoALaterOpenTriesAgain) {
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<UIBase*()> get;
  };
  std::vector<std::string> calls;
  const std::vector<Case> cases{
      {"no template at the address",
       [&] { ui.OpenUI<PopupMissing>([&](PopupMissing*) { calls.push_back("missing"); }); },
       [&] { return ui.GetUI<PopupMissing>(); }},
      {"template without the screen class",
       [&] { ui.OpenUI<PopupHollow>([&](PopupHollow*) { calls.push_back("hollow"); }); },
       [&] { return ui.GetUI<PopupHollow>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before each open, so an instance made from the hollow template and then rejected would
    // show up as an extra child.
    const std::size_t rootChildren = uiRoot->ChildCount();
    c.open();
    Frames(3);
    EXPECT_EQ(c.get(), nullptr);
    EXPECT_EQ(uiRoot->ChildCount(), rootChildren) << "nothing is left behind";
    EXPECT_TRUE(ui.IsClear());
  }
  EXPECT_TRUE(calls.empty());
  // Not stuck as "loading": a second open loads again.
  ui.OpenUI<PopupHollow>();
  Frames(2);
  // The template's own lambda counts these: one build from the table above and one from this
  // retry.
  EXPECT_EQ(builds["Hollow"], 2);
  // And once the template exists, the class opens.
  Instant<PopupMissing>(UIBaseType::Popup);
  EXPECT_NE(Open<PopupMissing>(), nullptr);
}

// Without a UIPath the request stops before the asset system, which is why no load is pending.
TEST_F(UISystemTest, ClassWithoutAddressOpensNothing) {
  bool called = false;
  ui.OpenUI<ScreenWithoutPath>([&](ScreenWithoutPath*) { called = true; });
  Frames(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(ui.GetUI<ScreenWithoutPath>(), nullptr);
  EXPECT_EQ(runtime.GetAssets().PendingCount(), 0u);
}

// Unloading is not closing: the screens are destroyed and the popup count returns to zero, but the
// close action given to Open stays unused.
TEST_F(UISystemTest, UnloadReleasesEveryScreenWithoutRunningCloseActions) {
  bool closed = false;
  PopupA* popup = Open<PopupA>({}, [&closed] { closed = true; });
  HudPanel* panel = Open<HudPanel>();
  engine::Handle<engine::SceneObject> popupObject = popup->Owner().GetHandle();
  engine::Handle<engine::SceneObject> panelObject = panel->Owner().GetHandle();
  ui.UnLoadUIAll();
  Frames(1);
  EXPECT_FALSE(closed);
  EXPECT_FALSE(popupObject);
  EXPECT_FALSE(panelObject);
  EXPECT_EQ(ui.GetOpenPopupCount(), 0);
  EXPECT_TRUE(ui.IsClear());
  EXPECT_EQ(ui.GetUI<PopupA>(), nullptr);
  EXPECT_NE(Open<PopupA>(), nullptr) << "opens again from a new load";
  EXPECT_EQ(Builds<PopupA>(), 2);
}

// The load is still in flight at the unload, so its result has to be dropped on arrival, without a
// callback, a child under the root or a lock left up.
TEST_F(UISystemTest, LoadArrivingAfterAnUnloadPutsNothingBack) {
  bool loaded = false;
  ui.OpenUI<PopupA>([&loaded](PopupA*) { loaded = true; });
  ui.UnLoadUIAll();
  Frames(3);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(ui.GetUI<PopupA>(), nullptr);
  EXPECT_EQ(uiRoot->ChildCount(), 0u);
  EXPECT_EQ(ui.GetOpenPopupCount(), 0);
  EXPECT_FALSE(lock->ActiveSelf());
}

// Two loads of the same address are in flight together. The one requested before the unload must
// not satisfy the later open, even though its class and address match.
TEST_F(UISystemTest, LoadFromBeforeAnUnloadDoesNotServeANewerOpen) {
  std::vector<std::string> calls;
  ui.OpenUI<PopupA>([&calls](PopupA*) { calls.push_back("old floor"); });
  ui.UnLoadUIAll();
  ui.OpenUI<PopupA>([&calls](PopupA*) { calls.push_back("new floor"); });
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"new floor"}));
  EXPECT_EQ(uiRoot->ChildCount(), 1u) << "the stale instance is released";
  EXPECT_EQ(ui.GetOpenPopupCount(), 1);
}

// Preloading builds and caches the screen without counting it as open. OpenUI then shows that
// instance within the call, with no tick needed.
TEST_F(UISystemTest, PreloadedScreenWaitsInactiveUntilOpened) {
  ui.PreLoadUI<PopupA>();
  Frames(2);
  PopupA* popup = ui.GetUI<PopupA>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->Owner().ActiveSelf());
  EXPECT_EQ(ui.GetOpenPopupCount(), 0);
  ui.OpenUI<PopupA>();
  EXPECT_EQ(ui.GetOpenPopupLastUI(), popup);
  EXPECT_EQ(Builds<PopupA>(), 1);
}

// PageWorld moves to TopLayer's layer at 20099, which is 99 above TopLayer's 20000. Recovery
// restores both its own layer and its order of 100, and TopLayer keeps its order.
TEST_F(UISystemTest, FrontUIbyUILiftsAScreenOverAnotherUntilRecovered) {
  PageWorld* page = Open<PageWorld>();
  TopLayer* top = Open<TopLayer>();
  ui.FrontUIbyUI<PageWorld, TopLayer>();
  EXPECT_EQ(page->GetCanvas()->SortingLayerName(), "Top");
  EXPECT_EQ(Order(page), 20099);
  ui.RecoveryUIOrder<PageWorld>();
  EXPECT_EQ(page->GetCanvas()->SortingLayerName(), "Page");
  EXPECT_EQ(Order(page), 100);
  EXPECT_EQ(Order(top), 20000);
}

}  // namespace
}  // namespace uiframe_test
