/*
 * Plays small clips on a scene object and checks what the animator writes to its transform, colour
 * and active flag, and when it stops. BoxController builds the clips, one channel in each, and the
 * fixture puts them on a box that has a sprite renderer. The first step after creation enters
 * "Idle", so the tests take that step before they play or trigger another state. Time moves in
 * steps of 0.25 scaled seconds, which makes two steps the middle of a one-second clip.
 */
#include "engine/scene/animator_component.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "world_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

constexpr float kStep = 0.25f;

// A box that bounces (position), pops (scale), fades in (alpha), blushes (colour) and hides
// itself at the end of "Hide" (active). "Idle" loops and animates nothing.
std::shared_ptr<const AnimatorController> BoxController() {
  auto bounce = std::make_shared<AnimClip>();
  bounce->name = "Bounce";
  bounce->length = 1.0f;
  bounce->position = {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}};
  auto pop = std::make_shared<AnimClip>();
  pop->name = "Pop";
  pop->length = 1.0f;
  pop->scale = {{0.0f, {1, 1, 1}}, {1.0f, {2, 3, 1}}};
  auto fade = std::make_shared<AnimClip>();
  fade->name = "Fade";
  fade->length = 1.0f;
  fade->alpha = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  auto blush = std::make_shared<AnimClip>();
  blush->name = "Blush";
  blush->length = 1.0f;
  blush->color = {{0.0f, Color::White()}, {1.0f, {1.0f, 0.0f, 0.0f, 0.5f}}};
  auto hide = std::make_shared<AnimClip>();
  hide->name = "Hide";
  hide->length = 0.5f;
  // The second key sits at the clip's very end, so the object is switched off when 0.5 seconds
  // have been reached.
  hide->active = {{0.0f, true}, {0.5f, false}};
  auto idle = std::make_shared<AnimClip>();
  idle->name = "Idle";
  idle->length = 1.0f;
  idle->loop = true;

  auto controller = std::make_shared<AnimatorController>();
  AnimLayer layer;
  layer.name = "Base";
  // "Idle" is the one state with a transition, taken on the "Hide" trigger. The tests reach the
  // other states through Play.
  layer.states = {{"Idle", idle, 1.0f, {{"Hide", "Hide", std::nullopt}}},
                  {"Bounce", bounce, 1.0f, {}},
                  {"Pop", pop, 1.0f, {}},
                  {"Fade", fade, 1.0f, {}},
                  {"Blush", blush, 1.0f, {}},
                  {"Hide", hide, 1.0f, {}}};
  controller->layers.push_back(layer);
  controller->triggers = {"Hide"};
  return controller;
}

class AnimatorComponentTest : public testing::WorldFixture {
 protected:
  AnimatorComponentTest()
      : box(Object("Box", {5, 1, 0})),
        sprite(box.AddComponent<SpriteRenderer>("Atlas_Stage_1", "Box")),
        animator(box.AddComponent<AnimatorComponent>(BoxController())) {
    // Subscribed before the first step, so the listener also hears the first state being entered.
    AnimatorListener listener;
    listener.onEnter = [this](const AnimStateInfo& s) { notes.push_back("enter " + *s.name); };
    listener.onExit = [this](const AnimStateInfo& s) { notes.push_back("exit " + *s.name); };
    listener.onUpdate = [this](const AnimStateInfo&) { ++updates; };
    animator.Subscribe(listener);
  }

  void Step(int frames = 1) { runtime.RunFixed(frames, kStep); }

  // The references are initialised in this order, and the sprite and the animator are both added
  // to box, so box has to come first.
  SceneObject& box;
  SpriteRenderer& sprite;
  AnimatorComponent& animator;
  std::vector<std::string> notes;
  int updates = 0;
};

// One state to play and the check of the channel that its clip animates.
struct ChannelCase {
  const char* name;  // the state played
  std::function<void(testing::WorldFixture&, SceneObject& box, SpriteRenderer& sprite)> check;
};

class AnimatorComponentChannels : public AnimatorComponentTest,
                                  public ::testing::WithParamInterface<ChannelCase> {};

// Half way through each state: a state plays in the frame that enters it, too.
TEST_P(AnimatorComponentChannels, AppliesThePoseToTheObject) {
  Step();  // enters Idle
  ASSERT_TRUE(animator.Play(GetParam().name));
  Step(2);
  GetParam().check(*this, box, sprite);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorComponentChannels,
    ::testing::Values(
        ChannelCase{"Bounce",
                    [](auto&, SceneObject& box, SpriteRenderer&) {
                      // The object starts at (5, 1) and half of the bounce adds (0, 1).
                      EXPECT_EQ(box.LocalPosition(), (Vec3{5, 2, 0}));
                    }},
        ChannelCase{"Pop",
                    [](auto&, SceneObject& box, SpriteRenderer&) {
                      EXPECT_EQ(box.LocalScale(), (Vec3{1.5f, 2, 1}));
                    }},
        ChannelCase{"Fade",
                    [](auto&, SceneObject&, SpriteRenderer& sprite) {
                      // Half of 255 is 127.5, which is rounded up to 128.
                      EXPECT_EQ(sprite.GetColor().ToBytes(), (Color::Bytes{255, 255, 255, 128}));
                    }},
        ChannelCase{"Blush",
                    [](auto&, SceneObject&, SpriteRenderer& sprite) {
                      // Half way from white to (1, 0, 0, 0.5), green and blue are 0.5, or 128, and
                      // alpha is 0.75, or 191 from 191.25.
                      EXPECT_EQ(sprite.GetColor().ToBytes(), (Color::Bytes{255, 128, 128, 191}));
                    }},
        ChannelCase{"Hide", [](auto&, SceneObject& box,
                               SpriteRenderer&) { EXPECT_FALSE(box.ActiveSelf()); }}),
    testing::CaseName());

TEST_F(AnimatorComponentTest, PositionIsAnOffsetThatKeepsTheObjectsOwnMoves) {
  Step();
  animator.Play("Bounce");
  Step(2);  // offset (0, 1)
  ASSERT_EQ(box.LocalPosition(), (Vec3{5, 2, 0}));
  box.SetLocalPosition(box.LocalPosition() + Vec3{-3, 0, 0});  // a walk step
  Step();                                                      // offset (0, 1.5)
  // The walk step moved x from 5 to 2 and is kept. In y the offset replaces the earlier one
  // instead of adding to it: 1 + 1.5 = 2.5.
  EXPECT_EQ(box.LocalPosition(), (Vec3{2, 2.5f, 0}));
}

TEST_F(AnimatorComponentTest, FadeReachesDrawablesBelowOrTheCanvasGroup) {
  SpriteRenderer& lid =
      Object("Lid", {}, &box).AddComponent<SpriteRenderer>("Atlas_Stage_1", "Lid");
  lid.Owner().SetActive(false);
  Step();
  animator.Play("Fade");
  Step(2);
  EXPECT_EQ(lid.GetColor().ToBytes().a, 128);  // hidden parts fade along, so they show faded

  // With a group on the object the fade goes to the group alone. The sprite keeps the 128 left
  // from the first fade, where 0.75 would have given 191.
  auto& group = box.AddComponent<CanvasGroup>();
  animator.Play("Fade");
  Step(3);  // restarted: 0.75 s in
  EXPECT_FLOAT_EQ(group.Alpha(), 0.75f);
  EXPECT_EQ(sprite.GetColor().ToBytes().a, 128);  // the group takes the fade instead
}

TEST_F(AnimatorComponentTest, ListenersHearStateChangesThroughTheComponent) {
  Step();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetTrigger("Hide");
  Step();
  EXPECT_EQ(animator.CurrentStateName(), "Hide");
  EXPECT_THAT(notes, ElementsAre("enter Idle", "exit Idle", "enter Hide"));
}

TEST_F(AnimatorComponentTest, RunsInGameTime) {
  Step();
  animator.Play("Bounce");
  runtime.SetTimeScale(0.0f);
  Step(4);
  EXPECT_EQ(box.LocalPosition(), (Vec3{5, 1, 0}));  // entered, but no time has passed
  runtime.SetTimeScale(2.0f);
  Step();
  EXPECT_EQ(box.LocalPosition(), (Vec3{5, 2, 0}));
}

TEST_F(AnimatorComponentTest, StopsWithItsObject) {
  Step(2);
  // Taken before the destroy, to tell the one update of the destroy's own frame from the two
  // frames that must bring none.
  const int before = updates;
  Destroy(box);
  Step(3);
  EXPECT_EQ(updates, before + 1);  // the frame of the destroy still ran
  EXPECT_EQ(runtime.GetScenes().ActiveScene().RootCount(), 0u);
}

// Hiding makes the animator forget the state it was in: "Pop" was playing, but the first frame
// after showing the box enters "Idle" as if new.
TEST_F(AnimatorComponentTest, HiddenObjectStopsAndStartsOverWhenShown) {
  Step();
  animator.Play("Pop");
  Step(2);
  box.SetActive(false);
  const int before = updates;
  Step(2);
  EXPECT_EQ(updates, before);
  notes.clear();
  box.SetActive(true);
  Step();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  EXPECT_THAT(notes, ElementsAre("enter Idle"));
}

}  // namespace
}  // namespace engine
