/*
 * Opens, hides and renumbers popups through the fixture's ui object and checks their sorting
 * orders, the journal of HUD calls and the popup count. Open popups take orders from 10000 upwards
 * in steps of 100, so closing one moves the newer ones down, together with their inner canvases
 * and particles. Several checks come right after Hide, before Settle lets the animations finish,
 * because the stack must be renumbered as soon as a hide starts. A screen declared here must be
 * registered with its builder before it is opened. The back key, the HUD groups and the localize
 * refresh list are tested on the same ui object.
 */
#include "ui/framework/popup_stack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/particle_emitter.h"
#include "ui/framework/ui_test_fixture.h"

namespace uiframe_test {

// Popups with an inner canvas kept 50 above them.
struct PopupLayeredA : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupLayeredA"};
};
struct PopupLayeredB : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupLayeredB"};
};

// Inner sorting targets of every sort, and particles sorted as a batch.
struct PopupSparkle : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupSparkle"};
};
struct PopupBatch : RecordingScreen {
  static constexpr UIPathAttribute UIPath{"UI/Popup/PopupBatch"};
};

// Derives from Component so that engine::Destroy can end it, and from the interface because the
// refresh list holds its entries by that type.
struct Refresher : engine::Component, Varnholt::ILocalizeRefresh {
  int refreshed = 0;
  void RefreshText() override { ++refreshed; }
};

namespace {

// Half the step of 100 between popups, so an inner canvas lies above its own popup and below the
// next one: 10050 is between 10000 and 10100.
constexpr int kInnerOffset = 50;

class PopupStackTest : public UiFixture {
 protected:
  // A, B, C open and at rest, oldest first.
  std::vector<UIBase*> OpenThree() {
    // A braced list is evaluated from left to right, so A opens first and gets the lowest order.
    std::vector<UIBase*> popups{Open<PopupA>(), Open<PopupB>(), Open<PopupC>()};
    Settle();
    return popups;
  }

  // Registers T as a popup with one inner canvas at kInnerOffset. It has to run before T is
  // opened.
  template <class T>
  void Layered() {
    Varnholt::RegisterScreen<T>(runtime.GetAssets(), UIBaseType::Popup,
                                [](Varnholt::ScreenBuilder& b, T& screen) {
                                  engine::SceneObject& glow = b.Node(b.Root(), "Glow");
                                  b.InnerCanvas(screen, glow, kInnerOffset);
                                });
  }
  // Reads the first sorting target, so the popup needs at least one and that target must carry a
  // canvas.
  static int InnerOrder(const UIBase* popup) {
    return popup->sortingObjects.front().target->GetComponent<engine::Canvas>()->SortingOrder();
  }
};

TEST_F(PopupStackTest, OpenPopupsStackByOpeningOrderAndCloseUpTheGap) {
  struct Case {
    const char* name;
    int closed;  // index into A, B, C
    std::vector<int> orders;
  };
  const std::vector<Case> cases{
      {"oldest closes", 0, {0, 10000, 10100}},
      {"middle closes", 1, {10000, 0, 10100}},
      {"newest closes", 2, {10000, 10100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<UIBase*> popups = OpenThree();
    EXPECT_EQ((std::vector<int>{Order(popups[0]), Order(popups[1]), Order(popups[2])}),
              (std::vector<int>{10000, 10100, 10200}));
    popups[static_cast<std::size_t>(c.closed)]->Hide();
    // There is no Settle before this check: the closing popup drops to 0 and the others close up
    // at once. When B closes, C moves from 10200 to 10100 and A keeps 10000.
    EXPECT_EQ((std::vector<int>{Order(popups[0]), Order(popups[1]), Order(popups[2])}), c.orders);
    EXPECT_EQ(ui.GetOpenPopupCount(), 2);
    // Empties the stack so that the next case numbers from 10000 again.
    ui.ClosePopupAll();
    Settle();
  }
}

TEST_F(PopupStackTest, InnerCanvasesFollowTheirPopupWhenTheStackIsRenumbered) {
  Layered<PopupLayeredA>();
  Layered<PopupLayeredB>();
  UIBase* a = Open<PopupLayeredA>();
  UIBase* b = Open<PopupLayeredB>();
  EXPECT_EQ(InnerOrder(a), 10000 + kInnerOffset);
  EXPECT_EQ(InnerOrder(b), 10100 + kInnerOffset);
  a->Hide();
  EXPECT_EQ(Order(b), 10000);
  EXPECT_EQ(InnerOrder(b), 10000 + kInnerOffset) << "not left over a newer popup's place";
  EXPECT_EQ(InnerOrder(a), kInnerOffset) << "goes down with its closing popup";
  // C opens in the place above B, at 10100. An inner canvas of B left at its old 10150 would be
  // drawn over it.
  UIBase* c = Open<PopupC>();
  EXPECT_GT(Order(c), InnerOrder(b));
}

TEST_F(PopupStackTest, InnerTargetsTakeTheirOffsetOnTheirCanvasElseOnTheirParticles) {
  Varnholt::RegisterScreen<PopupSparkle>(
      runtime.GetAssets(), UIBaseType::Popup, [](Varnholt::ScreenBuilder& b, PopupSparkle& s) {
        engine::SceneObject& both = b.Node(b.Root(), "CanvasAndParticles");
        b.Add<engine::Canvas>(both);
        b.Add<engine::ParticleEmitter>(both);
        engine::SceneObject& particles = b.Node(b.Root(), "Particles");
        b.Add<engine::ParticleEmitter>(particles);
        engine::SceneObject& plain = b.Node(b.Root(), "Plain");
        // The offsets differ, so an order read back tells which entry it came from: 30 gives 10030
        // and 20 gives 10020. The plain node has neither canvas nor particles, and opening must
        // cope with it.
        s.sortingObjects = {
            {both.GetHandle(), 30}, {particles.GetHandle(), 20}, {plain.GetHandle(), 10}};
      });
  UIBase* popup = Open<PopupSparkle>();
  const auto emitterOrder = [popup](std::size_t child) {
    return popup->Owner().Child(child).GetComponent<engine::ParticleEmitter>()->SortingOrder();
  };
  EXPECT_EQ(popup->Owner().Child(0).GetComponent<engine::Canvas>()->SortingOrder(), 10030);
  EXPECT_EQ(emitterOrder(0), 0) << "a target with a canvas changes only the canvas";
  EXPECT_EQ(emitterOrder(1), 10020);
}

TEST_F(PopupStackTest, BatchedParticlesReachWhatIsActiveAndFollowRenumbering) {
  Varnholt::RegisterScreen<PopupBatch>(
      runtime.GetAssets(), UIBaseType::Popup, [](Varnholt::ScreenBuilder& b, PopupBatch& s) {
        s.batchParticleOrder = true;
        b.Add<engine::ParticleEmitter>(b.Root());
        engine::SceneObject& body = b.Node(b.Root(), "Body");
        b.Add<engine::ParticleEmitter>(b.Node(body, "Dust"));
        b.Animator(s, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
      });
  // Opened first so that the batch popup starts in second place, at 10100, and moves when A
  // closes.
  UIBase* a = Open<PopupA>();
  UIBase* batch = Open<PopupBatch>();
  const auto rootOrder = [batch] {
    return batch->GetComponent<engine::ParticleEmitter>()->SortingOrder();
  };
  const auto dustOrder = [batch] {
    return batch->Owner().Child(0).Child(0).GetComponent<engine::ParticleEmitter>()->SortingOrder();
  };
  EXPECT_EQ(rootOrder(), 10100 + UIBase::kBatchParticleOrderOffset);
  EXPECT_EQ(dustOrder(), 0) << "hidden while its show starts";
  Settle();
  // The body is active by now, so the renumbering from 10100 to 10000 has to reach the nested
  // emitter that was missed at opening as well as the root.
  a->Hide();
  EXPECT_EQ(rootOrder(), 10000 + UIBase::kBatchParticleOrderOffset);
  EXPECT_EQ(dustOrder(), 10000 + UIBase::kBatchParticleOrderOffset);
}

TEST_F(PopupStackTest, CloseAllLeavesPopupsThatMustStay) {
  HudPanel* panel = Open<HudPanel>();
  std::vector<UIBase*> popups = OpenThree();
  popups[1]->DontCloseInteraction = true;
  // Drops the entries written while opening, so the search below sees only what closing caused.
  journal.clear();
  ui.ClosePopupAll();
  Settle();
  EXPECT_FALSE(Visible(popups[0]));
  EXPECT_TRUE(Visible(popups[1]));
  EXPECT_FALSE(Visible(popups[2]));
  EXPECT_EQ(ui.GetOpenPopupCount(), 1);
  // The survivor was second at 10100 and moves down to the bottom place.
  EXPECT_EQ(Order(popups[1]), 10000);
  EXPECT_TRUE(std::find(journal.begin(), journal.end(), "ScreenAction(true)") == journal.end())
      << "the HUD stays away while a popup is open";
  journal.clear();
  // Hide called directly still closes a popup that ClosePopupAll skips. As it is the last one, the
  // HUD returns as the hide starts, without a Settle.
  popups[1]->Hide();
  EXPECT_EQ(journal, (Journal{"ScreenAction(true)", "ScreenTopOn(false)"}));
  EXPECT_TRUE(panel->slidIn);
}

TEST_F(PopupStackTest, BackKeyClosesOnlyWhatItMay) {
  struct Case {
    const char* name;
    // Runs inside the loop, after the two hooks are set. It leaves out Settle where the popup has
    // to be caught while still showing.
    std::function<UIBase*()> arrange;  // the popup the key would close, if any
    bool tutorial;
    bool closes;
    bool exitMessage;
  };
  // The exit message belongs to an empty stack only: a popup that is still showing or must stay
  // swallows the key without it. The popup without an animator is not settled and closes all the
  // same, since it has no show to wait for.
  const std::vector<Case> cases{
      {"a tutorial runs", [this] { return OpenAndSettle<PopupA>(); }, true, false, false},
      {"no popup open", [] { return nullptr; }, false, false, true},
      {"newest still showing", [this] { return Open<PopupA>(); }, false, false, false},
      {"newest must stay",
       [this] {
         UIBase* popup = OpenAndSettle<PopupA>();
         popup->DontCloseInteraction = true;
         return popup;
       },
       false, false, false},
      {"normal", [this] { return OpenAndSettle<PopupA>(); }, false, true, false},
      {"newest has no animator", [this] { return Open<PopupPlain>(); }, false, true, false},
      {"newest opened again while at rest",
       [this] {
         UIBase* popup = OpenAndSettle<PopupA>();
         ui.OpenUI<PopupA>();
         return popup;
       },
       false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool tutorial = c.tutorial;
    int exitMessages = 0;
    ui.isTutorialActive = [&tutorial](std::string_view) { return tutorial; };
    ui.openExitMessage = [&exitMessages] { ++exitMessages; };
    UIBase* popup = c.arrange();
    ui.HandleBackKey();
    Settle();
    EXPECT_EQ(exitMessages, c.exitMessage ? 1 : 0);
    if (popup != nullptr) {
      EXPECT_EQ(Visible(popup), !c.closes);
      // Clean-up for the rows where the popup stayed open. The flag is cleared so that it does not
      // outlast its row. Where the key already closed the popup, this hides it a second time, and
      // the count must still be 0.
      popup->DontCloseInteraction = false;
      popup->Hide();
      Settle();
    }
    ASSERT_EQ(ui.GetOpenPopupCount(), 0);
  }
}

TEST_F(PopupStackTest, BackKeyWaitsWhileAnyPopupShowsAndWorksOnceItRests) {
  Open<PopupA>();
  Settle();
  UIBase* b = Open<PopupB>();
  // A is at rest, but the newer B is still showing, and that alone blocks the key.
  EXPECT_FALSE(ui.backButtonEnable);
  ui.HandleBackKey();
  EXPECT_TRUE(Visible(b));
  Settle();
  EXPECT_TRUE(ui.backButtonEnable);
  ui.HandleBackKey();
  Settle();
  EXPECT_FALSE(Visible(b));
  // One key press closes one popup, so A is left.
  EXPECT_EQ(ui.GetOpenPopupCount(), 1);
}

TEST_F(PopupStackTest, ClosingTheLastPopupBringsTheHudBackEvenWhenNothingMoved) {
  Open<HudPanel>();
  UIBase* popup = OpenAndSettle<PopupA>();
  journal.clear();
  popup->Hide();
  EXPECT_EQ(journal, (Journal{"ScreenAction(true)", "ScreenTopOn(false)"}));
}

TEST_F(PopupStackTest, ScreenActionsReachOnlyPanelsOfTheGroup) {
  // No panel is registered yet, so the query answers false.
  EXPECT_FALSE(ui.IsScreenAction(HUDType::OnlyLeft));
  HudPanel* panel = Open<HudPanel>();
  struct Case {
    HUDType type;
    bool reached;
  };
  const std::vector<Case> cases{
      {HUDType::All, true},
      {HUDType::OnlyTop, true},
      {HUDType::OnlyLeft, false},
      {HUDType::OnlyBottom, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Both flags start opposite to what the two calls below set, so a panel that was not reached
    // is seen to keep them.
    panel->slidIn = true;
    panel->raised = false;
    ui.ScreenAction(false, c.type);
    ui.ScreenTopOn(true, c.type);
    EXPECT_EQ(panel->slidIn, !c.reached);
    EXPECT_EQ(panel->raised, c.reached);
    EXPECT_EQ(ui.IsScreenTopOn(c.type), c.reached);
    ui.ScreenAction(true, c.type);
    // Even after sliding in, a group without a panel reports false, so false does not by itself
    // mean that something slid out.
    EXPECT_EQ(ui.IsScreenAction(c.type), c.reached);
  }
}

TEST_F(PopupStackTest, PanelShownTwiceIsRegisteredTwiceAndHidingDropsOne) {
  HudPanel* panel = Open<HudPanel>();
  // Opening a panel that is already shown adds a second registration. One Hide removes one of the
  // two, so the ui is not clear afterwards.
  ui.OpenUI<HudPanel>();
  EXPECT_EQ(ui.ScreenActionCount(), 2u);
  panel->Hide();
  EXPECT_EQ(ui.ScreenActionCount(), 1u);
  EXPECT_FALSE(ui.IsClear());
}

TEST_F(PopupStackTest, LocalizeRefreshListKeepsOneEntryPerComponentAndDropsDeadOnes) {
  engine::SceneObject& holder = runtime.CreateObject("Labels");
  auto& first = holder.AddComponent<Refresher>();
  auto& second = holder.AddComponent<Refresher>();
  ui.AddLocalizeRefresh(&first);
  ui.AddLocalizeRefresh(&first);
  ui.AddLocalizeRefresh(&second);
  EXPECT_EQ(ui.RefreshComponentList().size(), 2u);
  engine::Destroy(second);
  // The destroyed component is never removed by hand. After a frame the list must have dropped it
  // by itself.
  Frames(1);
  const std::vector<Varnholt::ILocalizeRefresh*> live = ui.RefreshComponentList();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live.front(), &first);
  ui.RemoveLocalizeRefresh(&first);
  EXPECT_TRUE(ui.RefreshComponentList().empty());
}

}  // namespace
}  // namespace uiframe_test
