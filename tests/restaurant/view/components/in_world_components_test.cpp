/*
 * Runs the small in-world view components on a bare engine::Runtime, with objects built by hand
 * instead of a loaded stage. A tap reaches a ClickCallback either directly or through the world's
 * colliders, and the relay checks the tag before it calls its listeners; a guided tap skips that
 * check. The other components are driven through their public calls and read back from the
 * sprites, emitters and pictures they change. What a component does in its frame step shows only
 * after Tick or RunFixed, so the order of frames and calls is part of each test.
 */
#include "restaurant/view/components/in_world_components.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/snapshot_renderer.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"

namespace {

// At this step the launch test looks after 0.1 s and 0.2 s, on either side of the pad's 0.15 s
// delay. It makes no check after the third step, where rounding could decide whether the delay has
// passed.
constexpr float kStep = 0.05f;

TEST(ClickCallback, ATapReachesTheListenersOnlyWithTheAwaitedTagAndAGuidedTapAlways) {
  engine::Runtime runtime;
  auto& relay = runtime.CreateObject("Desk").AddComponent<ClickCallback>();
  relay.targetTagName = "Desk";
  std::vector<engine::Vec2> heard;
  relay.OnCallback.push_back([&heard](engine::Vec2 at) { heard.push_back(at); });

  // The tag comes from the caller here, so a tap for another object is dropped before any listener
  // runs.
  relay.Click("Machine", {1.0f, 2.0f});
  EXPECT_TRUE(heard.empty());
  relay.Click("Desk", {3.0f, 4.0f});
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (engine::Vec2{3.0f, 4.0f}));

  // A guided tap has no position of its own: the listeners get the last pointer position noted. It
  // differs from the earlier taps, so the test can tell where the value came from.
  engine::Input::NotePointerPosition({7.0f, 8.0f});
  // The awaited tag now matches nothing tapped so far, which shows that TutorialClick does not
  // compare tags.
  relay.targetTagName = "Nothing";
  relay.TutorialClick();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], (engine::Vec2{7.0f, 8.0f}));
}

TEST(FacilityEndClawTrans, ShowsItsProductsAndPlaysItsBurst) {
  engine::Runtime runtime;
  engine::SceneObject& end = runtime.CreateObject("End");
  auto& claw = end.AddComponent<FacilityEndClawTrans>();
  claw.toy_end = &end.CreateChild("Toy").AddComponent<engine::SpriteRenderer>();
  claw.toy_bunch = &end.CreateChild("Bunch").AddComponent<engine::SpriteRenderer>();
  claw.PlayEffect();  // no burst set: nothing happens
  auto& particles = end.AddComponent<PlayParticles>();
  auto& emitter = end.CreateChild("Burst").AddComponent<engine::ParticleEmitter>();
  particles.particles.emplace_back(&emitter);
  claw.effect = &particles;

  // The second name of each pair is the one Sprite() returns. Two different icons are used so that
  // swapping toy_end and toy_bunch would fail the checks.
  claw.SetProductImg({"Stage", "Menu_Icon_1"}, {"Stage", "Menu_Icon_2"});
  EXPECT_EQ(claw.toy_end->Sprite(), "Menu_Icon_1");
  EXPECT_EQ(claw.toy_bunch->Sprite(), "Menu_Icon_2");
  claw.PlayEffect();
  EXPECT_TRUE(emitter.IsPlaying());
}

TEST(LaunchingPad, StartsHiddenCallsBackAfterItsDelayAndGreysItsSprites) {
  engine::Runtime runtime;
  engine::SceneObject& object = runtime.CreateObject("Pad");
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  auto& pad = object.AddComponent<LaunchingPad>();
  pad.targetSRs.emplace_back(&sprite);
  runtime.Tick(kStep);
  EXPECT_FALSE(object.ActiveSelf()) << "hidden when created";

  // The pad hid itself in the tick above, so it is shown again before the shot is timed.
  object.SetActive(true);
  int calls = 0;
  pad.Shot([&calls] { ++calls; });
  runtime.RunFixed(2, kStep);  // 0.1 s
  EXPECT_EQ(calls, 0);
  runtime.RunFixed(2, kStep);  // 0.2 s, past the 0.15 s delay
  EXPECT_EQ(calls, 1);
  // Four more steps bring the time to 0.4 s, more than twice the delay, so a callback that
  // repeated would be counted again.
  runtime.RunFixed(4, kStep);
  EXPECT_EQ(calls, 1);

  pad.SetEnable(false);
  EXPECT_TRUE(sprite.Greyscale());
  pad.SetEnable(true);
  EXPECT_FALSE(sprite.Greyscale()) << "back to the material it was made with";
}

TEST(ClickCallback, ATapOnAWorldObjectGoesThroughItsRelayAndAGuidedTapToo) {
  engine::Runtime runtime;
  engine::World world(runtime);
  engine::SceneObject& jar = runtime.CreateObject("Tip");
  jar.SetTag("Tip");
  jar.SetPosition({1.0f, 1.0f, 0.0f});
  std::vector<engine::Vec2> heard;
  ClickCallback& relay = AddTapRelay(jar, engine::BoxShape{{}, {1.0f, 1.0f}}, 3,
                                     [&heard](engine::Vec2 at) { heard.push_back(at); });
  EXPECT_EQ(jar.GetComponent<ClickCallback>(), &relay);
  runtime.Tick(kStep);

  // The tap lies 0.25 off the jar's centre on both axes. The listener must get the tapped point
  // itself, not the jar's position (1, 1).
  EXPECT_TRUE(world.Colliders().Tap({1.25f, 0.75f}));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0].x, 1.25f, 1e-4f);
  EXPECT_NEAR(heard[0].y, 0.75f, 1e-4f);
  EXPECT_FALSE(world.Colliders().Tap({3.0f, 3.0f}));
  // The tag is read at the tap: the relay waits for the one it was made with.
  jar.SetTag("Tip_Taken");
  // The collider still takes the tap and returns true, but the relay drops it because the tag no
  // longer matches. The return value therefore does not tell whether a listener ran.
  EXPECT_TRUE(world.Colliders().Tap({1.0f, 1.0f}));
  EXPECT_EQ(heard.size(), 1u);

  engine::Input::NotePointerPosition({5.0f, 6.0f});
  // The jar still carries the changed tag, yet the guided tap gets through, and with the noted
  // pointer position.
  EXPECT_TRUE(RelayGuidedTap(jar));
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], (engine::Vec2{5.0f, 6.0f}));
  // An object without a relay answers false, so the caller can tell that nothing was there to tap.
  EXPECT_FALSE(RelayGuidedTap(runtime.CreateObject("Nothing To Tap")));
}

// The picture holds the target with its children as they stood on the outline's first frame.
TEST(OutlineObject, ADisabledObjectIsReplacedByAGreyPictureOfItAndItsChildren) {
  engine::Runtime runtime;
  engine::SceneObject& machine = runtime.CreateObject("Machine");
  machine.SetPosition({2.0f, 1.0f, 0.0f});
  machine.AddComponent<engine::SpriteRenderer>("Floor", "Food_Machine", engine::Vec2{1.0f, 1.0f});
  engine::SceneObject& lamp = machine.CreateChild("Lamp");
  lamp.SetLocalPosition({0.5f, 0.25f, 0.0f});
  lamp.AddComponent<engine::SpriteRenderer>("Floor", "Machine_Lamp", engine::Vec2{0.5f, 0.5f})
      .SetSortingOrder(1);
  engine::SceneObject& hidden = machine.CreateChild("Hidden");
  hidden.AddComponent<engine::SpriteRenderer>("Floor", "Machine_Box", engine::Vec2{1.0f, 1.0f});
  // Hidden before the first frame runs, so it is already inactive when the picture is taken.
  hidden.SetActive(false);
  engine::SceneObject& object = runtime.CreateObject("Outline");
  auto& picture = object.AddComponent<engine::SnapshotRenderer>();
  auto& outline = object.AddComponent<OutlineObject>();
  outline.sRenderer = &picture;
  outline.target = machine.GetHandle();
  runtime.RunFixed(2, kStep);
  EXPECT_TRUE(outline.create);
  EXPECT_EQ(object.Position(), machine.Position());
  ASSERT_EQ(picture.Parts().size(), 2u) << "the target and its shown child, not the hidden one";
  EXPECT_EQ(picture.Parts()[0].sprite, "Food_Machine");
  EXPECT_EQ(picture.Parts()[1].sprite, "Machine_Lamp");
  // Parts are kept relative to the target: the lamp stays at its local (0.5, 0.25), not at its
  // world position (2.5, 1.25). The outline object stands at the machine's position, which puts
  // the parts back in place.
  EXPECT_NEAR(picture.Parts()[1].quad.center.x, 0.5f, 1e-4f);
  EXPECT_NEAR(picture.Parts()[1].quad.center.y, 0.25f, 1e-4f);

  // Disabling swaps the two: the machine goes inactive and its grey picture is drawn instead. This
  // works only because the picture was taken while the machine was still active.
  outline.Enable(false);
  EXPECT_FALSE(machine.ActiveSelf());
  EXPECT_TRUE(picture.Enabled());
  EXPECT_TRUE(picture.Greyscale());
  EXPECT_EQ(MaterialOf(picture), GrayScaleMaterial());
  // The hidden machine still shows in the picture: both sprites, where they stood.
  const std::optional<engine::Rect> bounds = picture.WorldBounds();
  ASSERT_TRUE(bounds.has_value());
  // The machine is 1 wide around x = 2, so it spans 1.5 to 2.5. The lamp is 0.5 wide around 2.5,
  // so it reaches 2.75. The left edge comes from the machine and the right edge from the lamp.
  EXPECT_NEAR(bounds->x, 1.5f, 1e-4f);
  EXPECT_NEAR(bounds->XMax(), 2.75f, 1e-4f);
  outline.SwitchOn(false);
  EXPECT_TRUE(picture.Enabled()) << "no effect while disabled";

  outline.Enable(true);
  EXPECT_TRUE(machine.ActiveSelf());
  EXPECT_FALSE(picture.Enabled());
  EXPECT_FALSE(picture.Greyscale());
  // Once the object is enabled again, SwitchOn does control the picture, which now shows without
  // the grey while the machine stays active.
  outline.SwitchOn(true);
  EXPECT_TRUE(picture.Enabled());
}

}  // namespace
