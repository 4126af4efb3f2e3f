/*
 * Checks how floating widgets are loaded, grouped and hidden on the world canvas. Widgets of one
 * class share a container named after the class, and the containers stand in order of depth behind
 * the canvas's other children. The fixture registers the widget classes, and its Load helper
 * requests one and runs two frames, because the widget arrives later through a callback. The tests
 * then compare sibling order, active flags, build counts and the hide counts kept by TestWidget.
 * UnLoadUIAll drops containers as well as loads still under way.
 */
#include "ui/framework/floating_containers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "ui/framework/floating_ui_state_machine.h"
#include "ui/framework/ui_test_fixture.h"

// Widget classes live in the global namespace, as the game's do; their containers are named
// after them.
class TestWidget : public engine::Component, public Varnholt::IFloatingUI {
 public:
  // Counts only the closes that took effect, since Hide returns early once isHide is set; a
  // repeated close therefore leaves it at 1.
  int hides = 0;
  bool isHide = false;
  void Init(engine::Handle<engine::SceneObject> parent) override { follow = parent; }
  // A second close of a closed widget does nothing.
  void Hide() override {
    if (isHide) {
      return;
    }
    isHide = true;
    ++hides;
    Owner().SetActive(false);
  }
  engine::Handle<engine::SceneObject> follow;
};
// Declares no depth; the order test expects its container in front of the one with depth 1.
struct InGameMarker : TestWidget {
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/Marker"};
};
struct InGameOrderBubble : TestWidget {
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/OrderBubble"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{1};
};
struct InGameValueLabel : TestWidget {
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/ValueLabel"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{2};
};
// Only the order of depths matters, not the gaps: 7 comes right after 2 here, as no class lies
// between them.
struct InGameUpgradePanel : TestWidget {
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/InGame/UpgradePanel"};
  static constexpr Varnholt::FloatingDepthAttribute FloatingDepth{7};
};
// Has neither an address nor a registration in the fixture, so a load of it has nothing to build.
struct InGameNowhere : TestWidget {};

namespace uiframe_test {
namespace {

class FloatingTest : public UiFixture {
 protected:
  FloatingTest() {
    // An ordinary child of the canvas, there to show that containers are placed after it and that
    // unloading leaves it alone.
    world->CreateChild("Floor");
    Widget<InGameMarker>();
    Widget<InGameOrderBubble>();
    Widget<InGameValueLabel>();
    Widget<InGameUpgradePanel>();
  }
  template <class T>
  void Widget() {
    // The callback runs once for each widget built, so the count tells a fresh widget from a
    // cached one.
    Varnholt::RegisterFloatingWidget<T>(runtime.GetAssets(), [this](Varnholt::ScreenBuilder&, T&) {
      ++builds[Varnholt::ClassName(typeid(T))];
    });
  }
  template <class T>
  T* Load(bool caching = false) {
    // Stays null if the callback is not called. The callback writes to this local, so the load has
    // to finish or be dropped within the two frames below.
    T* got = nullptr;
    ui.LoadFloatingUI<T>([&got](T* widget) { got = widget; }, caching);
    Frames(2);
    return got;
  }
  std::vector<std::string> WorldChildren() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < world->ChildCount(); ++i) {
      names.push_back(world->Child(i).Name());
    }
    return names;
  }
};

TEST_F(FloatingTest, ContainersStandInDepthOrderAtTheEndOfTheWorldCanvas) {
  const std::vector<std::string> expected{"Floor", "InGameMarker", "InGameOrderBubble",
                                          "InGameValueLabel", "InGameUpgradePanel"};
  struct Case {
    const char* name;
    std::vector<std::function<void()>> loads;
  };
  const std::vector<Case> cases{
      {"shallow first",
       {[this] { Load<InGameMarker>(); }, [this] { Load<InGameOrderBubble>(); },
        [this] { Load<InGameValueLabel>(); }, [this] { Load<InGameUpgradePanel>(); }}},
      {"upgrade last after value and order",
       {[this] { Load<InGameValueLabel>(); }, [this] { Load<InGameOrderBubble>(); },
        [this] { Load<InGameMarker>(); }, [this] { Load<InGameUpgradePanel>(); }}},
      {"deepest first",
       {[this] { Load<InGameUpgradePanel>(); }, [this] { Load<InGameValueLabel>(); },
        [this] { Load<InGameOrderBubble>(); }, [this] { Load<InGameMarker>(); }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& load : c.loads) {
      load();
    }
    // Each load order has to end in the same sequence, so a container must be placed by depth even
    // when deeper ones already stand there.
    EXPECT_EQ(WorldChildren(), expected);
    ui.UnLoadUIAll();
    Frames(1);
    // An assertion rather than an expectation, because containers left over from this case would
    // spoil the next one.
    ASSERT_EQ(WorldChildren(), (std::vector<std::string>{"Floor"}));
  }
}

TEST_F(FloatingTest, CachingHandsBackTheFirstWidgetAndLiftsItsContainer) {
  InGameOrderBubble* first = Load<InGameOrderBubble>();
  Load<InGameUpgradePanel>();
  // The cached load builds nothing, but it moves the container behind the deeper upgrade panel, so
  // the last use wins over depth here.
  EXPECT_EQ(Load<InGameOrderBubble>(true), first);
  EXPECT_EQ(WorldChildren().back(), "InGameOrderBubble");
  EXPECT_EQ(Builds<InGameOrderBubble>(), 1);
  // Without caching a second widget is built even though one exists. It joins the same container
  // at index 1, while GetFloatingUI keeps returning the first.
  InGameOrderBubble* second = Load<InGameOrderBubble>(false);
  EXPECT_NE(second, first);
  EXPECT_EQ(Builds<InGameOrderBubble>(), 2);
  EXPECT_EQ(ui.GetFloatingUI<InGameOrderBubble>(), &first->Owner());
  EXPECT_EQ(second->Owner().GetSiblingIndex(), 1u);
}

TEST_F(FloatingTest, TwoLoadsInOneFrameShareOneContainer) {
  ui.LoadFloatingUI<InGameValueLabel>();
  // Requested before the first load has delivered, so both must end up in one container whichever
  // of them creates it.
  ui.LoadFloatingUI<InGameValueLabel>();
  Frames(2);
  EXPECT_EQ(ui.FloatingContainerCount(), 1);
  EXPECT_EQ(ui.GetFloatingUI<InGameValueLabel>()->Parent()->ChildCount(), 2u);
}

TEST_F(FloatingTest, AnimatedHideClosesEveryWidgetButTheExceptedOneOnce) {
  struct Case {
    int except;
    std::vector<int> hides;
  };
  // The excepted value is a child index: 1 spares the middle widget and -1 spares none.
  const std::vector<Case> cases{{-1, {1, 1, 1}}, {1, {1, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.except);
    std::vector<InGameUpgradePanel*> widgets{Load<InGameUpgradePanel>(), Load<InGameUpgradePanel>(),
                                             Load<InGameUpgradePanel>()};
    ui.SetFloatingUITargetAniHide<InGameUpgradePanel>(c.except);
    // Repeated on purpose: the counts must stay at 1 for widgets that are already closed.
    ui.SetFloatingUITargetAniHide<InGameUpgradePanel>(c.except);
    std::vector<int> hides;
    for (const InGameUpgradePanel* w : widgets) {
      hides.push_back(w->hides);
    }
    EXPECT_EQ(hides, c.hides);
    ui.UnLoadUIAll();
    Frames(1);
  }
}

TEST_F(FloatingTest, HiddenContainersKeepNewWidgetsOutOfSightUntilShownAgain) {
  InGameOrderBubble* old = Load<InGameOrderBubble>();
  // Acts on the containers present at the call. The later order bubble joins one of these and is
  // hidden through its parent, while the value label's container is created afterwards.
  ui.SetFloatingUIActiveAll(false);
  InGameOrderBubble* late = Load<InGameOrderBubble>();
  InGameValueLabel* fresh = Load<InGameValueLabel>();
  EXPECT_FALSE(old->Owner().ActiveInHierarchy());
  EXPECT_FALSE(late->Owner().ActiveInHierarchy());
  EXPECT_TRUE(fresh->Owner().ActiveInHierarchy()) << "a new class gets a new, active container";
  ui.SetFloatingUIActiveAll(true);
  EXPECT_TRUE(late->Owner().ActiveInHierarchy());
}

TEST_F(FloatingTest, TargetActiveSkipsTheExceptedChild) {
  std::vector<InGameMarker*> widgets{Load<InGameMarker>(), Load<InGameMarker>()};
  ui.SetFloatingUITargetActive<InGameMarker>(false, 0);
  EXPECT_TRUE(widgets[0]->Owner().ActiveSelf());
  EXPECT_FALSE(widgets[1]->Owner().ActiveSelf());
  // Switches the container itself off, which hides even the widget spared by the call before.
  ui.SetFloatingUIActive<InGameMarker>(false);
  EXPECT_FALSE(widgets[0]->Owner().ActiveInHierarchy());
}

TEST_F(FloatingTest, LoadArrivingAfterAnUnloadCallsNobody) {
  bool called = false;
  ui.LoadFloatingUI<InGameOrderBubble>([&called](InGameOrderBubble*) { called = true; });
  // Comes in the same frame as the request, so the load is still under way and its callback has to
  // be dropped with it.
  ui.UnLoadUIAll();
  Frames(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(ui.FloatingContainerCount(), 0);
  EXPECT_EQ(WorldChildren(), (std::vector<std::string>{"Floor"}));
  EXPECT_TRUE(ui.IsClear());
}

TEST_F(FloatingTest, ClassesWithoutAddressOrContainerDoNothing) {
  bool called = false;
  ui.LoadFloatingUI<InGameNowhere>([&called](InGameNowhere*) { called = true; });
  Frames(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(ui.GetFloatingUI<InGameNowhere>(), nullptr);
  // With no container for this class, these calls have nothing to act on and must simply return.
  ui.SetFloatingUITargetAniHide<InGameNowhere>(-1);
  ui.FloatingUILastDepth<InGameNowhere>();
  EXPECT_TRUE(ui.IsClear());
}

TEST_F(FloatingTest, LeavingTheHideStateSwitchesTheWidgetOff) {
  InGameMarker* widget = Load<InGameMarker>();
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimLayer layer;
  layer.states.push_back({"Show", nullptr, 1.0f, {}});
  // Hide leads on to Gone, so a single update after Play is enough to enter and leave it, and
  // leaving is what switches the widget off.
  layer.states.push_back({"Hide", nullptr, 1.0f, {{"Gone", "", 1.0f}}});
  layer.states.push_back({"Gone", nullptr, 1.0f, {}});
  controller->layers.push_back(layer);
  engine::Animator animator(controller);
  FloatingUIStateMachine::Attach(animator, widget->Owner().GetHandle());
  animator.Update(kFrame);
  EXPECT_TRUE(widget->Owner().ActiveSelf()) << "other states are ignored";
  animator.Play("Hide");
  animator.Update(kFrame);
  EXPECT_FALSE(widget->Owner().ActiveSelf());
}

}  // namespace
}  // namespace uiframe_test
