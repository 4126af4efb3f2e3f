/*
 * Drives an InputRouter with pointer downs, moves and ups at chosen points and compares the events
 * that arrive, in order. The recorder components and the world listener all append to one shared
 * Journal, so a test checks the order across objects as well as what each one got. SetUp builds a
 * small canvas, and Down, Move and Up pass a canvas point through Window and send it as pointer 0.
 * The last two tests read results from a Button and from the static Input state instead of the
 * journal.
 */
#include "engine/input/input_router.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../ui/ui_fixture.h"
#include "engine/input/input.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::UiFixture;

using Journal = std::vector<std::string>;

// Writes every pointer event it gets as "name:event".
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
 public:
  PointerRecorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void OnPointerDown(PointerEventData&) override { journal_.push_back(name_ + ":down"); }
  void OnPointerUp(PointerEventData&) override { journal_.push_back(name_ + ":up"); }
  void OnPointerClick(PointerEventData&) override { journal_.push_back(name_ + ":click"); }

 private:
  // Held by reference so that all recorders of a test write into the same list; the journal must
  // stay alive while events can still arrive.
  Journal& journal_;
  std::string name_;
};

// Kept apart from PointerRecorder so that an object can take presses, drags or both: the list has
// just this one, a has just the other, and b gets both in one test.
class DragRecorder : public Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  DragRecorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void OnBeginDrag(PointerEventData&) override { journal_.push_back(name_ + ":begin"); }
  void OnDrag(PointerEventData&) override { journal_.push_back(name_ + ":drag"); }
  void OnEndDrag(PointerEventData&) override { journal_.push_back(name_ + ":end"); }

 private:
  Journal& journal_;
  std::string name_;
};

// Not a component: it is handed to the router through SetWorldListener and hears of input that
// lands on no UI.
class WorldRecorder : public IWorldPointerListener {
 public:
  explicit WorldRecorder(Journal& journal) : journal_(journal) {}
  void OnWorldPointerDown(const PointerEventData&) override { journal_.push_back("world:down"); }
  void OnWorldPointerUp(const PointerEventData&) override { journal_.push_back("world:up"); }
  void OnWorldTap(const PointerEventData&) override { journal_.push_back("world:tap"); }

 private:
  Journal& journal_;
};

class InputRouterTest : public UiFixture {
 protected:
  // A list (a drag receiver) holding two buttons; a third button stands outside it.
  void SetUp() override {
    SceneObject& canvas = MakeCanvas("Canvas", "Page", 100);
    // The background covers the whole canvas, so it is taken out of raycasts; otherwise a point
    // such as (650, 900), clear of the list and the buttons, would still hit UI.
    MakeImage(canvas, "background", {0, 0, 720, 1280}).SetRaycastTarget(false);
    list = &MakeImage(canvas, "list", {0, 0, 400, 600}).Owner();
    list->AddComponent<DragRecorder>(journal, "list");
    a = &MakeImage(*list, "a", {0, 0, 100, 100}).Owner();
    a->AddComponent<PointerRecorder>(journal, "a");
    b = &MakeImage(*list, "b", {200, 0, 100, 100}).Owner();
    b->AddComponent<PointerRecorder>(journal, "b");
    outside = &MakeImage(canvas, "outside", {500, 0, 100, 100}).Owner();
    outside->AddComponent<PointerRecorder>(journal, "outside");
    // A label on a: hits land on it and bubble up to a.
    MakeImage(*a, "label", {10, 10, 50, 50});
  }

  void Down(Vec2 p) { router.PointerDown(0, Window(p)); }
  void Move(Vec2 p) { router.PointerMove(0, Window(p)); }
  void Up(Vec2 p) { router.PointerUp(0, Window(p)); }

  Journal journal;
  // gtest builds a new fixture for each TEST_F, so no press or drag carries over from one test to
  // the next.
  InputRouter router{ui};
  // Non-owning pointers to the scene objects that SetUp makes; after a test destroys one of them,
  // its pointer must not be used.
  SceneObject* list = nullptr;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  SceneObject* outside = nullptr;
};

TEST_F(InputRouterTest, PressAndReleaseOnTheSameObjectClicks) {
  Down({20, 20});  // on the label, bubbles to a
  // About 3.6 px from the press. The release below is about 7 px away, yet it starts no drag
  // either.
  Move({23, 22});  // within the drag threshold
  Up({25, 25});
  EXPECT_THAT(journal, ElementsAre("a:down", "a:up", "a:click"));
}

TEST_F(InputRouterTest, ReleaseOnAnotherObjectGoesUpToThePressedOneWithoutClick) {
  Down({550, 50});
  // The up belongs to the object that took the press, so b logs nothing although the pointer is
  // over it.
  Up({250, 50});  // over b
  EXPECT_THAT(journal, ElementsAre("outside:down", "outside:up"));
}

TEST_F(InputRouterTest, DragBeyondTheThresholdGoesToTheEnclosingDragReceiver) {
  Down({50, 50});
  Move({50, 55});  // 5 px: still a press
  EXPECT_THAT(journal, ElementsAre("a:down"));
  // 30 px from the press. This one move yields both list:begin and the first list:drag, and the
  // next move yields the second drag.
  Move({50, 80});
  Move({50, 120});
  Up({50, 120});
  // The list takes the drag, so the press on a ends at once and never clicks.
  EXPECT_THAT(journal,
              ElementsAre("a:down", "a:up", "list:begin", "list:drag", "list:drag", "list:end"));
}

TEST_F(InputRouterTest, ChildThatHandlesDragsKeepsThemFromTheList) {
  // b is now the nearest drag receiver above the hit point, ahead of the list. Since it is also
  // the pressed object, starting the drag does not end the press.
  b->AddComponent<DragRecorder>(journal, "b");
  Down({250, 50});
  Move({250, 100});
  Up({250, 50});
  // b keeps its press through its own drag and clicks where it was released.
  EXPECT_THAT(journal, ElementsAre("b:down", "b:begin", "b:drag", "b:up", "b:click", "b:end"));
}

TEST_F(InputRouterTest, PressIsCancelledWhenThePressedObjectGoesAway) {
  struct Case {
    const char* name;
    // Makes the pressed object unable to receive the release, each case in its own way.
    std::function<void(SceneObject&)> lose;
    std::function<void(SceneObject&)> restore;  // back before the release, where it can be
  };
  const Case cases[] = {
      {"deactivated", [](SceneObject& o) { o.SetActive(false); },
       [](SceneObject& o) { o.SetActive(true); }},
      {"receiver disabled",
       [](SceneObject& o) { o.GetComponent<PointerRecorder>()->SetEnabled(false); },
       [](SceneObject& o) { o.GetComponent<PointerRecorder>()->SetEnabled(true); }},
      {"destroyed",
       [this](SceneObject& o) {
         runtime.Destroy(o);
         runtime.Tick(kFrame);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    // Placed beside outside on the canvas rather than in the list, so no drag receiver encloses
    // it.
    SceneObject& target = MakeImage(*outside->Parent(), "target", {600, 600, 100, 100}).Owner();
    target.AddComponent<PointerRecorder>(journal, "target");
    Down({650, 650});
    c.lose(target);
    // The router has to notice the loss here, between lose and restore. At the release a restored
    // target could take events again, so a missing up and click shows that the press was cancelled
    // earlier and does not come back.
    router.BeginFrame();
    // The destroyed case has no restore. Its target reference is dead after the Tick, so neither
    // this step nor the cleanup below may touch it.
    if (c.restore) {
      c.restore(target);
    }
    Up({650, 650});
    EXPECT_THAT(journal, ElementsAre("target:down"));
    // Clears the target away so that the next case's object, at the same rectangle, does not lie
    // on top of it.
    if (c.restore) {
      runtime.Destroy(target);
      runtime.Tick(kFrame);
    }
  }
}

TEST_F(InputRouterTest, DragIsDroppedWhenItsReceiverIsDestroyed) {
  Down({50, 50});
  Move({50, 100});
  // The drag is already running, and a got its up when the drag began. The later move and release
  // must therefore add neither a drag nor an end.
  runtime.Destroy(*list);
  runtime.Tick(kFrame);
  Move({50, 150});
  Up({50, 150});
  EXPECT_THAT(journal, ElementsAre("a:down", "a:up", "list:begin", "list:drag"));
}

TEST_F(InputRouterTest, InputThatHitsNoUiGoesToTheWorld) {
  WorldRecorder world(journal);
  router.SetWorldListener(&world);
  Down({650, 900});
  Up({652, 901});
  // This press moves 90 px before it is released, so the world gets down and up but no tap; the
  // first one moved about 2 px and taps. The third press hits a, and the world hears nothing of
  // it.
  Down({650, 900});
  Move({650, 990});
  Up({650, 990});
  Down({50, 50});
  Up({50, 50});
  EXPECT_THAT(journal, ElementsAre("world:down", "world:up", "world:tap", "world:down", "world:up",
                                   "a:down", "a:up", "a:click"));
}

TEST_F(InputRouterTest, ButtonClicksOnlyWhileInteractable) {
  auto& button = outside->AddComponent<Button>();
  int clicks = 0;
  button.OnClick().AddListener([&] { ++clicks; });
  Down({550, 50});
  EXPECT_TRUE(button.IsPressed());
  Up({550, 50});
  EXPECT_FALSE(button.IsPressed());
  // From here a press leaves IsPressed false and the release adds no click, so the count stays at
  // the 1 from the first press.
  button.SetInteractable(false);
  Down({550, 50});
  EXPECT_FALSE(button.IsPressed());
  Up({550, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputRouterTest, PrimaryPointerAndBackKeyAreFlagsOfOneFrame) {
  // Input is read through static calls, not through the router object, so the test opens a new
  // frame before its first check.
  router.BeginFrame();
  EXPECT_FALSE(Input::BackKeyReleased());
  router.BackKey();
  Down({10, 10});
  EXPECT_TRUE(Input::BackKeyReleased());
  EXPECT_TRUE(Input::PrimaryPressed());
  EXPECT_TRUE(Input::PrimaryHeld());
  // A new frame clears the pressed and back-key flags, while held lasts until the release.
  router.BeginFrame();
  EXPECT_FALSE(Input::BackKeyReleased());
  EXPECT_FALSE(Input::PrimaryPressed());
  EXPECT_TRUE(Input::PrimaryHeld());
  Up({30, 40});
  EXPECT_TRUE(Input::PrimaryReleased());
  EXPECT_EQ(Input::PointerPosition(), Vec2(30, 40));
  // Another finger does not count as the primary pointer.
  router.BeginFrame();
  // Pointer 0 is up by now, so a pressed flag could come only from pointer 1.
  router.PointerDown(1, Window({10, 10}));
  EXPECT_FALSE(Input::PrimaryPressed());
}

}  // namespace
}  // namespace engine
