/*
 * Checks how EffectSystem loads, plays, reuses and removes effects, with small effect types whose
 * templates are registered in the runtime's assets. Play keeps one instance per type in EffectDic
 * and replays it. MultiPlay hands out pooled instances: free ones wait in MultiEffectDic, while
 * ForceCollect holds an entry for those in use. A first request only starts a load, which lands in
 * a later frame, so the tests run a frame before they look at the instance. Clear empties all
 * three containers and drops the loads still pending. The last test covers DustEffect's flight on
 * its own, without the system.
 */
#include "restaurant/view/effect_system.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/scene/particle_emitter.h"
#include "restaurant/view/effects/effect.h"
#include "restaurant/view/effects/motion_effects.h"

namespace {

// These two serve only as type keys for the containers that the Clear test fills by hand; they are
// never played.
struct SparkleEffect {};
struct SmokeEffect {};

// Steps that add up exactly in binary.
constexpr float kStep = 0.125f;

// Counts its plays and remembers where it was last played.
class PuffEffect : public Effect {
 public:
  // The address ties the type to its template: RegisterWithParticles registers under this same
  // path, and a type whose path has no template plays nothing.
  static constexpr EffectPathAttribute EffectPath{"Test/Puff", false, false};
  using Effect::Play;
  // Declaring Play here would hide any other Play overload of Effect, which the using line above
  // brings back. The base call must stay, as the tests also check the position the effect was
  // played at.
  void Play(engine::Vec3 worldPos, engine::Handle<engine::SceneObject> followTrans) override {
    ++plays;
    Effect::Play(worldPos, followTrans);
  }
  int plays = 0;
};

// Pooled, as the machine level-up burst: returned 0.7 s after each start.
class BurstEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Test/Burst", false, false};
};

// Declares no EffectPath of its own, so Play and MultiPlay must compile and do nothing for a type
// that names no template.
class NoAddressEffect : public Effect {};

// Has a path, but SetUp leaves it unregistered. One test registers it later to show that the
// earlier failure does not stick.
class UnregisteredEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Test/NotRegistered", false, false};
};

class EmptyAddressEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"", false, false};
};

// The builder captures nothing and depends only on T, so each instance gets its own root
// component, child node and emitter. The emitter is listed in the effect's particles, which lets a
// test see whether a stopped effect still emits.
template <class T>
void RegisterWithParticles(engine::Assets& assets) {
  assets.RegisterTemplate(std::string(T::EffectPath.Path()), [](engine::SceneObject& root) {
    auto& effect = root.AddComponent<T>();
    engine::SceneObject& node = root.CreateChild("Particles");
    effect.particles.emplace_back(&node.AddComponent<engine::ParticleEmitter>());
  });
}

class EffectSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWithParticles<PuffEffect>(runtime.GetAssets());
    RegisterWithParticles<BurstEffect>(runtime.GetAssets());
  }

  // Eight frames make one second: four stay below the 0.7 s return time and eight go past it.
  void Frames(int count) { runtime.RunFixed(count, kStep); }

  // A pooled burst with the 0.7 s automatic return; the handle of each instance handed out.
  void Burst(std::vector<engine::Handle<BurstEffect>>& handedOut, engine::Vec3 at = {}) {
    // The callback runs at once for a free instance and in a later frame for a loaded one. It
    // holds the vector by reference, so the vector must outlive the pending loads.
    effects.MultiPlay<BurstEffect>(at, [&handedOut](BurstEffect* effect) {
      // Set at each hand-out, for reused instances as well as new ones, so the return time is
      // asked for afresh on every use.
      effect->SetAutoRemove(true, 0.7f);
      handedOut.emplace_back(effect);
    });
  }

  // Counts free instances only, not those in use. The lookup adds an empty entry when the type has
  // none, so a test that expects MultiEffectDic to be empty must not call this first.
  std::size_t PoolSize() { return effects.MultiEffectDic[typeid(BurstEffect)].size(); }

  // Declared before the effect system, so it is destroyed after it and the effect objects' runtime
  // outlives the system that refers to them.
  engine::Runtime runtime;
  EffectSystem effects;
};

TEST_F(EffectSystemTest, ASecondPlayDuringTheFirstLoadPlaysNothingAndTheLoadPlaysTheFirstCall) {
  std::vector<PuffEffect*> loaded;
  const auto keep = [&loaded](PuffEffect* effect) { loaded.push_back(effect); };
  effects.Play<PuffEffect>({1.0f, 2.0f, 0.0f}, keep);
  // The first load is still pending, so this call is answered at once with null and its position
  // is not kept. That is why loaded[0] is null and the instance arrives as loaded[1], played once
  // at (1, 2) and not at (5, 5).
  effects.Play<PuffEffect>({5.0f, 5.0f, 0.0f}, keep);
  ASSERT_EQ(loaded.size(), 1u) << "the second caller hears at once";
  EXPECT_EQ(loaded[0], nullptr);
  EXPECT_EQ(effects.Get<PuffEffect>(), nullptr) << "still loading";

  Frames(1);
  ASSERT_EQ(loaded.size(), 2u);
  PuffEffect* effect = loaded[1];
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->plays, 1);
  EXPECT_EQ(effect->Owner().Position(), (engine::Vec3{1.0f, 2.0f, 0.0f}));
  EXPECT_EQ(effects.Get<PuffEffect>(), effect);

  // The instance exists now, so the replay happens inside the call and can be checked without
  // running a frame.
  effects.Play<PuffEffect>({3.0f, 0.0f, 0.0f});
  EXPECT_EQ(effect->plays, 2) << "the one instance is replayed";
  EXPECT_EQ(effect->Owner().Position(), (engine::Vec3{3.0f, 0.0f, 0.0f}));
  EXPECT_EQ(effects.EffectDic.size(), 1u);
}

TEST_F(EffectSystemTest, PooledInstancesReturnAfterTheirTimeAndAreReusedInReturnOrder) {
  std::vector<engine::Handle<BurstEffect>> handedOut;
  Burst(handedOut);
  Burst(handedOut);
  Frames(1);
  ASSERT_EQ(handedOut.size(), 2u);
  ASSERT_TRUE(handedOut[0] && handedOut[1]);
  EXPECT_NE(handedOut[0].Get(), handedOut[1].Get()) << "an empty pool loads one per request";
  // Each instance in use has one entry here until it returns to its pool.
  EXPECT_EQ(effects.ForceCollect.size(), 2u);

  // Whether or not the loading frame counts, the instances have now run 0.5 or 0.625 s, still
  // under 0.7 s. Four more frames bring them to at least 1 s.
  Frames(4);  // 0.5 s
  EXPECT_TRUE(handedOut[0]->Owner().ActiveSelf());
  EXPECT_EQ(PoolSize(), 0u);
  Frames(4);  // past 0.7 s
  EXPECT_FALSE(handedOut[0]->Owner().ActiveSelf());
  EXPECT_FALSE(handedOut[1]->Owner().ActiveSelf());
  ASSERT_EQ(PoolSize(), 2u);
  EXPECT_TRUE(effects.ForceCollect.empty());

  // The pool hands out the instance that returned first, so the third request gets the first
  // instance and the fourth gets the second. Both come within the call, with no frame in between.
  Burst(handedOut, {4.0f, 0.0f, 0.0f});
  Burst(handedOut);
  ASSERT_EQ(handedOut.size(), 4u) << "a free instance is handed out at once";
  EXPECT_EQ(handedOut[2].Get(), handedOut[0].Get());
  EXPECT_EQ(handedOut[3].Get(), handedOut[1].Get());
  EXPECT_TRUE(handedOut[2]->Owner().ActiveSelf());
  EXPECT_EQ(handedOut[2]->Owner().Position(), (engine::Vec3{4.0f, 0.0f, 0.0f}));
  // The instance was in use before. If its old time carried over, it would already be back in the
  // pool after these 0.5 s.
  Frames(4);
  EXPECT_TRUE(handedOut[2]->Owner().ActiveSelf()) << "a reused instance starts its time again";
  Frames(4);
  EXPECT_FALSE(handedOut[2]->Owner().ActiveSelf());
}

TEST_F(EffectSystemTest, ADestroyedPooledInstanceUsesUpTheRequestThatMeetsIt) {
  std::vector<engine::Handle<BurstEffect>> handedOut;
  Burst(handedOut);
  Burst(handedOut);
  // One frame for the load and eight for the time in use, so both instances are back in the pool.
  Frames(9);
  ASSERT_EQ(PoolSize(), 2u);
  // The pool still lists the destroyed instance at its front, so the next request meets it first.
  engine::Destroy(handedOut[0]->Owner());
  Frames(1);

  Burst(handedOut);
  EXPECT_EQ(handedOut.size(), 2u) << "nothing plays";
  // The request took the dead entry off the pool and ended there, neither trying the next instance
  // nor loading a new one. The pool went from two entries to one, and the request after this gets
  // the live instance.
  EXPECT_EQ(PoolSize(), 1u);
  Frames(1);
  EXPECT_EQ(handedOut.size(), 2u) << "and nothing was loaded instead";
  Burst(handedOut);
  ASSERT_EQ(handedOut.size(), 3u);
  EXPECT_EQ(handedOut[2].Get(), handedOut[1].Get());
}

TEST_F(EffectSystemTest, AnInstanceReturnedTwiceJoinsItsPoolOnce) {
  std::vector<engine::Handle<BurstEffect>> handedOut;
  Burst(handedOut);
  Frames(1);
  ASSERT_EQ(handedOut.size(), 1u);
  // Returned by hand before its 0.7 s are up, then a second time through the explicit template
  // form. The second return must find that the instance is already free.
  effects.ReturnMultiEffect(handedOut[0].Get());
  effects.ReturnMultiEffect<BurstEffect>(handedOut[0].Get());
  EXPECT_EQ(PoolSize(), 1u);

  // With a double entry in the pool, both requests would share one object. Instead the first takes
  // the free instance and the second has to load its own, which needs the frame below.
  Burst(handedOut);
  Burst(handedOut);
  Frames(1);
  ASSERT_EQ(handedOut.size(), 3u);
  EXPECT_EQ(handedOut[1].Get(), handedOut[0].Get());
  EXPECT_NE(handedOut[2].Get(), handedOut[0].Get()) << "two requests, two instances";
}

TEST_F(EffectSystemTest, AnEffectWhoseFollowedActorIsDestroyedStopsAndAPooledOneReturns) {
  engine::SceneObject& cat = runtime.CreateObject("Cat");
  cat.SetPosition({1.0f, 1.0f, 0.0f});
  engine::SceneObject& guest = runtime.CreateObject("Guest");
  std::vector<engine::Handle<BurstEffect>> pooled;
  // No automatic return is set here, so only the loss of the followed actor can send this instance
  // back to its pool.
  effects.MultiPlay<BurstEffect>(
      {}, [&pooled](BurstEffect* effect) { pooled.emplace_back(effect); }, cat.GetHandle());
  std::vector<engine::Handle<PuffEffect>> single;
  effects.Play<PuffEffect>(
      {}, [&single](PuffEffect* effect) { single.emplace_back(effect); }, guest.GetHandle());
  Frames(1);
  ASSERT_EQ(pooled.size(), 1u);
  ASSERT_EQ(single.size(), 1u);

  cat.SetPosition({2.0f, 3.0f, 0.0f});
  Frames(1);
  EXPECT_EQ(pooled[0]->Owner().Position(), (engine::Vec3{2.0f, 3.0f, 0.0f})) << "it follows";

  engine::Destroy(cat);
  engine::Destroy(guest);
  // The effects notice the loss in their own frame step, so frames must run after the actors are
  // destroyed.
  Frames(2);
  EXPECT_FALSE(pooled[0]->Owner().ActiveSelf());
  EXPECT_EQ(PoolSize(), 1u);
  EXPECT_TRUE(effects.ForceCollect.empty());
  EXPECT_FALSE(pooled[0]->particles[0]->IsEmitting());
  EXPECT_TRUE(single[0]->Owner().ActiveSelf()) << "a single instance stays for its next play";
  // The single instance lets go of the actor but keeps its place in EffectDic, where Get still
  // finds it.
  EXPECT_FALSE(single[0]->FollowTrans);
  EXPECT_EQ(effects.Get<PuffEffect>(), single[0].Get());
}

TEST_F(EffectSystemTest, TypesWithoutAUsableTemplatePlayNothingAndLeaveNoEntry) {
  int calls = 0;
  // Without a usable template the callback is not called at all, not even with null. That differs
  // from a call made during a pending load, which hears null at once.
  effects.Play<NoAddressEffect>({}, [&calls](NoAddressEffect*) { ++calls; });
  effects.MultiPlay<NoAddressEffect>({}, [&calls](NoAddressEffect*) { ++calls; });
  effects.Play<EmptyAddressEffect>({}, [&calls](EmptyAddressEffect*) { ++calls; });
  effects.Play<UnregisteredEffect>({}, [&calls](UnregisteredEffect*) { ++calls; });
  effects.MultiPlay<UnregisteredEffect>({}, [&calls](UnregisteredEffect*) { ++calls; });
  Frames(2);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(effects.EffectDic.empty()) << "no load stays pending for ever";
  EXPECT_TRUE(effects.MultiEffectDic.empty());
  EXPECT_EQ(effects.Get<UnregisteredEffect>(), nullptr);
  // Stop must accept a type that has no instance, whether its load failed or it was never played.
  effects.Stop<UnregisteredEffect>();
  EXPECT_EQ(effects.Get<PuffEffect>(), nullptr) << "never played";
  effects.Stop<PuffEffect>();

  // Registered later, the type plays from then on.
  RegisterWithParticles<UnregisteredEffect>(runtime.GetAssets());
  // This works only because the failed calls left no entry behind. A leftover pending entry would
  // make the call answer null and load nothing.
  effects.Play<UnregisteredEffect>({}, [&calls](UnregisteredEffect*) { ++calls; });
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_NE(effects.Get<UnregisteredEffect>(), nullptr);
}

TEST_F(EffectSystemTest, ClearReturnsInstancesInUseThenRemovesAllAndDropsLoadsOnTheirWay) {
  std::vector<engine::Handle<BurstEffect>> handedOut;
  Burst(handedOut);
  Burst(handedOut);
  engine::Handle<PuffEffect> single;
  effects.Play<PuffEffect>({}, [&single](PuffEffect* effect) { single = effect; });
  Frames(1);
  ASSERT_EQ(handedOut.size(), 2u);
  ASSERT_TRUE(single);
  Burst(handedOut);  // still loading when the scene changes

  // Instances in use are returned first and then leave with the rest. The objects still exist
  // right after the call and are gone one frame later, so the handles are checked twice.
  effects.Clear();
  EXPECT_FALSE(handedOut[0]->Owner().ActiveSelf()) << "returned before it went";
  EXPECT_TRUE(effects.ForceCollect.empty());
  EXPECT_TRUE(effects.EffectDic.empty());
  EXPECT_TRUE(effects.MultiEffectDic.empty());
  Frames(1);
  EXPECT_FALSE(handedOut[0]);
  EXPECT_FALSE(handedOut[1]);
  EXPECT_FALSE(single);
  EXPECT_EQ(handedOut.size(), 2u) << "the late load is dropped, not handed out";
  EXPECT_TRUE(effects.MultiEffectDic.empty());
  EXPECT_TRUE(effects.ForceCollect.empty());

  effects.Play<PuffEffect>({});
  Frames(1);
  EXPECT_NE(effects.Get<PuffEffect>(), nullptr) << "the next call loads again";
}

TEST(EffectSystemClear, InstancesInUseReturnThenEveryEffectObjectGoes) {
  engine::Runtime runtime;
  runtime.GetAssets().RegisterTemplate(
      "Effect/Smoke", [](engine::SceneObject& root) { root.AddComponent<engine::Component>(); });
  engine::Handle<engine::SceneObject> loaded;
  runtime.GetAssets().Instantiate(
      "Effect/Smoke", [&loaded](engine::Handle<engine::SceneObject> made) { loaded = made; });
  // A tick of zero length lets the load land without any time passing for the effects.
  runtime.Tick(0.0f);
  ASSERT_TRUE(loaded);

  EffectSystem effects;
  engine::SceneObject& single = runtime.CreateObject("Sparkle");
  const engine::Handle<engine::SceneObject> singleObject(&single);
  // The containers are filled directly, so Clear meets a single instance, a pending load and a
  // pooled instance in one call without any effect being played.
  effects.EffectDic[typeid(SparkleEffect)] = &single.AddComponent<engine::Component>();
  effects.EffectDic[typeid(int)] = {};  // a load still on its way
  effects.MultiEffectDic[typeid(SmokeEffect)].push_back(loaded->GetComponent<engine::Component>());

  std::vector<std::string> returned;
  for (const char* name : {"first", "second"}) {
    // The target handle is empty and only the return action is given. Clear must still run each
    // action, and in list order.
    effects.ForceCollect.push_back({{}, [&returned, name] { returned.push_back(name); }});
  }
  effects.Clear();
  EXPECT_EQ(returned, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(effects.ForceCollect.empty());
  EXPECT_TRUE(effects.EffectDic.empty());
  EXPECT_TRUE(effects.MultiEffectDic.empty());
  // The pooled object came from Instantiate, so the assets must let go of it as well. The single
  // one was created straight on the runtime and is simply destroyed.
  EXPECT_FALSE(runtime.GetAssets().Owns(loaded)) << "the loader's own instance is released";

  runtime.Tick(0.0f);
  EXPECT_FALSE(singleObject);
  EXPECT_FALSE(loaded);

  effects.Clear();  // nothing left: nothing runs twice
  EXPECT_EQ(returned.size(), 2u);
}

TEST(DustEffect, FliesInAStraightLineAndReportsItsArrivalOnce) {
  engine::Runtime runtime;
  engine::SceneObject& object = runtime.CreateObject("Dust");
  object.SetPosition({0.0f, 0.0f, 0.0f});
  auto& dust = object.AddComponent<DustEffect>();
  int arrivals = 0;
  dust.OnEnd = [&arrivals] { ++arrivals; };
  dust.StartAni({100.0f, 40.0f});
  // Waits on the effect's own clock instead of counting frames, so the test does not depend on
  // which frame first adds time.
  while (dust.timeDelta < 0.25f) {
    runtime.RunFixed(1, kStep);
  }
  // The flight takes 0.5 s, so this frame places the object by 0.25 s, halfway to (100, 40). The
  // next frame uses 0.375 s and the one after it 0.5 s, where the arrival is reported.
  runtime.RunFixed(1, kStep);  // placed by the time before this frame's is added
  EXPECT_EQ(object.Position(), (engine::Vec3{50.0f, 20.0f, 0.0f})) << "halfway at 0.25 s";
  runtime.RunFixed(1, kStep);
  EXPECT_EQ(arrivals, 0) << "0.375 s";
  runtime.RunFixed(1, kStep);
  EXPECT_EQ(arrivals, 1) << "on the first frame at 0.5 s";
  EXPECT_EQ(object.Position(), (engine::Vec3{100.0f, 40.0f, 0.0f}));
  runtime.RunFixed(4, kStep);
  EXPECT_EQ(arrivals, 1);
}

}  // namespace
