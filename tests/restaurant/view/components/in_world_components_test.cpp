#include "restaurant/view/components/in_world_components.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite_renderer.h"

namespace {

constexpr float kStep = 0.05f;

TEST(ClickCallback, ATapReachesTheListenersOnlyWithTheAwaitedTagAndAGuidedTapAlways) {
  engine::Runtime runtime;
  auto& relay = runtime.CreateObject("Desk").AddComponent<ClickCallback>();
  relay.targetTagName = "Desk";
  std::vector<engine::Vec2> heard;
  relay.OnCallback.push_back([&heard](engine::Vec2 at) { heard.push_back(at); });

  relay.Click("Machine", {1.0f, 2.0f});
  EXPECT_TRUE(heard.empty());
  relay.Click("Desk", {3.0f, 4.0f});
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (engine::Vec2{3.0f, 4.0f}));

  engine::Input::NotePointerPosition({7.0f, 8.0f});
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

  object.SetActive(true);
  int calls = 0;
  pad.Shot([&calls] { ++calls; });
  runtime.RunFixed(2, kStep);  // 0.1 s
  EXPECT_EQ(calls, 0);
  runtime.RunFixed(2, kStep);  // 0.2 s, past the 0.15 s delay
  EXPECT_EQ(calls, 1);
  runtime.RunFixed(4, kStep);
  EXPECT_EQ(calls, 1);

  pad.SetEnable(false);
  EXPECT_TRUE(sprite.Greyscale());
  pad.SetEnable(true);
  EXPECT_FALSE(sprite.Greyscale()) << "back to the material it was made with";
}

TEST(OutlineObject, ADisabledObjectIsReplacedByItsGreyPicture) {
  engine::Runtime runtime;
  engine::SceneObject& machine = runtime.CreateObject("Machine");
  machine.SetPosition({2.0f, 1.0f, 0.0f});
  machine.AddComponent<engine::SpriteRenderer>("Floor", "Food_Machine", engine::Vec2{1.0f, 1.0f});
  engine::SceneObject& object = runtime.CreateObject("Outline");
  auto& picture = object.AddComponent<engine::SpriteRenderer>();
  auto& outline = object.AddComponent<OutlineObject>();
  outline.sRenderer = &picture;
  outline.target = machine.GetHandle();
  runtime.RunFixed(2, kStep);
  EXPECT_TRUE(outline.create);
  EXPECT_EQ(picture.Sprite(), "Food_Machine");
  EXPECT_EQ(object.Position(), machine.Position());

  outline.Enable(false);
  EXPECT_FALSE(machine.ActiveSelf());
  EXPECT_TRUE(picture.Enabled());
  EXPECT_TRUE(picture.Greyscale());
  outline.SwitchOn(false);
  EXPECT_TRUE(picture.Enabled()) << "no effect while disabled";

  outline.Enable(true);
  EXPECT_TRUE(machine.ActiveSelf());
  EXPECT_FALSE(picture.Enabled());
  EXPECT_FALSE(picture.Greyscale());
  outline.SwitchOn(true);
  EXPECT_TRUE(picture.Enabled());
}

}  // namespace
