/*
 * Runs tweens on a scene object and its sprite through the runtime's fixed steps of 0.1 s and
 * checks the values they leave behind. The parameterised end cases start one tween, look at it
 * halfway through its second and again at the end, when the manager must hold none. The other
 * tests cover a parented move, the death of a tween's target and killing by target. Objects,
 * sprites and tweens all live in the fixture's one runtime, so a value changes only when a test
 * steps it.
 */
#include "engine/scene/scene_tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/tween/tween_manager.h"
#include "world_fixture.h"

namespace engine {
namespace {

constexpr float kStep = 0.1f;

class SceneTweensTest : public testing::WorldFixture {
 protected:
  // The base fixture is built first, so the runtime already exists when the initialiser creates
  // the cat. The cat sits at (1, 1, 0), the start value that the expected positions below are
  // worked out from.
  SceneTweensTest() : cat(Object("Cat", {1, 1, 0})) {
    sprite = &cat.AddComponent<SpriteRenderer>("Atlas_Stage_1", "Cat");
  }
  void Step(int frames = 1) { runtime.RunFixed(frames, kStep); }
  TweenManager& Tweens() { return runtime.GetTweens(); }

  // Neither member owns anything: the runtime made both. The death tests destroy them and must not
  // touch them afterwards.
  SceneObject& cat;
  SpriteRenderer* sprite = nullptr;
};

struct EndCase {
  const char* name;
  // Returns the tween by reference so that the test can still set its ease. The lambdas spell out
  // the Tween& return type because a deduced one would be a copy.
  std::function<Tween&(SceneObject&, SpriteRenderer&)> start;
  std::function<void(SceneObject&, SpriteRenderer&)> expectHalf;
  std::function<void(SceneObject&, SpriteRenderer&)> expectEnd;
};

class SceneTweensEnd : public SceneTweensTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SceneTweensEnd, ReachesItsTargetOverTheDuration) {
  // The halfway expectations are plain midpoints, so the ease is fixed here and not left to the
  // default.
  GetParam().start(cat, *sprite).SetEase(Ease::Linear);
  Step(5);  // half of 1 s
  GetParam().expectHalf(cat, *sprite);
  Step(5);
  GetParam().expectEnd(cat, *sprite);
  // Ten steps of 0.1f must count as the full second. Rounding in the summed steps may not leave
  // the tween short of its end and still active.
  EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

// Used for halfway values, where interpolation may round. End values are compared exactly, since a
// finished tween must land on its target itself.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
  EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneTweensEnd,
                         ::testing::Values(EndCase{"Move",
                                                   [](SceneObject& o, SpriteRenderer&) -> Tween& {
                                                     return DoMove(o, {3, -1, 0}, 1.0f);
                                                   },
                                                   [](SceneObject& o, SpriteRenderer&) {
                                                     ExpectNear(o.Position(), {2, 0, 0});
                                                   },
                                                   [](SceneObject& o, SpriteRenderer&) {
                                                     EXPECT_EQ(o.Position(), (Vec3{3, -1, 0}));
                                                   }},
                                           EndCase{"Scale",
                                                   [](SceneObject& o, SpriteRenderer&) -> Tween& {
                                                     return DoScale(o, {2, 0.5f, 1}, 1.0f);
                                                   },
                                                   [](SceneObject& o, SpriteRenderer&) {
                                                     ExpectNear(o.LocalScale(), {1.5f, 0.75f, 1});
                                                   },
                                                   [](SceneObject& o, SpriteRenderer&) {
                                                     EXPECT_EQ(o.LocalScale(), (Vec3{2, 0.5f, 1}));
                                                   }},
                                           // A furniture piece shown at alpha 0, then faded in.
                                           EndCase{"Fade",
                                                   [](SceneObject&, SpriteRenderer& s) -> Tween& {
                                                     // The sprite starts opaque, so without this the fade
                                                     // would run from 1 to 1 and never pass 0.5.
                                                     s.SetAlpha(0.0f);
                                                     return DoFade(s, 1.0f, 1.0f);
                                                   },
                                                   [](SceneObject&, SpriteRenderer& s) {
                                                     EXPECT_NEAR(s.Alpha(), 0.5f, 0.01f);
                                                   },
                                                   [](SceneObject&, SpriteRenderer& s) {
                                                     EXPECT_EQ(s.GetColor().ToBytes().a, 255);
                                                   }}),
                         testing::CaseName());

TEST_F(SceneTweensTest, MoveUnderAParentTakesWorldPositions) {
  // The tray's world position starts at the cat's (1, 1, 0). Reaching world (0, 0, 0) under that
  // parent takes a local position of (-1, -1, 0), which a tween on local values would miss.
  SceneObject& tray = Object("Tray", {0, 0, 0}, &cat);
  DoMove(tray, {0, 0, 0}, 0.5f);
  Step(5);
  EXPECT_EQ(tray.Position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(tray.LocalPosition(), (Vec3{-1, -1, 0}));
}

struct DeathCase {
  const char* name;
  bool destroyObject;  // else the sprite alone
};

class SceneTweensDeath : public SceneTweensTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(SceneTweensDeath, TweensDieWithWhatTheyChange) {
  bool completed = false;
  DoFade(*sprite, 0.0f, 1.0f).OnComplete([&completed] { completed = true; });
  DoMove(cat, {5, 5, 0}, 1.0f);
  // At 0.3 s both one-second tweens are still running when their target goes.
  Step(3);
  if (GetParam().destroyObject) {
    Destroy(cat);
  } else {
    Destroy(*sprite);
  }
  // The count is read after two more steps, at 0.5 s, when a surviving move is still unfinished.
  // Destroying the cat must end both tweens, because its sprite goes with it.
  Step(2);
  const std::size_t expected = GetParam().destroyObject ? 0u : 1u;  // the move lives on
  EXPECT_EQ(Tweens().ActiveCount(), expected);
  // Runs to 1.5 s, past the fade's end, to show that a tween whose target died never reports
  // completion.
  Step(10);
  EXPECT_FALSE(completed);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneTweensDeath,
                         ::testing::Values(DeathCase{"Object", true}, DeathCase{"Sprite", false}),
                         testing::CaseName());

TEST_F(SceneTweensTest, KillByTargetFindsTheObjectsAndTheDrawablesTweens) {
  DoMove(cat, {5, 5, 0}, 1.0f);
  DoScale(cat, {2, 2, 2}, 1.0f);
  DoFade(*sprite, 0.0f, 1.0f);
  // The fade is registered under the sprite and not under its owner, so killing by the cat finds
  // just the move and the scale.
  EXPECT_EQ(Tweens().KillByTarget(&cat), 2u);
  EXPECT_EQ(Tweens().KillByTarget(sprite), 1u);
  // 1.2 s would have finished all three. The start values remaining show that a kill neither jumps
  // to the end nor lets a later step through.
  Step(12);
  EXPECT_EQ(cat.Position(), (Vec3{1, 1, 0}));
  EXPECT_EQ(sprite->GetColor().ToBytes().a, 255);
}

}  // namespace
}  // namespace engine
