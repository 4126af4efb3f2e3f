/*
 * Checks how many particles an emitter makes, how they move, when they vanish and where they are
 * drawn. The tests start from the Sparkle settings and change what they need, then call Play and
 * step the runtime by 0.1 seconds. Play makes the burst at once, while particles from the rate
 * come as time passes. Start speeds are drawn at random, so the seed is fixed and the checks use
 * ranges wherever speed matters.
 */
#include "engine/scene/particle_emitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/random/random.h"
#include "engine/scene/world_draw_pass.h"
#include "world_fixture.h"

namespace engine {
namespace {

constexpr float kStep = 0.1f;

ParticleSettings Sparkle() {
  ParticleSettings s;
  s.burstCount = 12;
  s.lifetime = 0.5f;
  s.startSpeedMin = 1.0f;
  s.startSpeedMax = 3.0f;
  s.gravity = {0.0f, -10.0f};
  s.sprite = "fx_star";
  return s;
}

class ParticleEmitterTest : public testing::WorldFixture {
 protected:
  ParticleEmitterTest() { SeedRandom(2024); }

  ParticleEmitter& Emitter(ParticleSettings settings, Vec3 position = {}) {
    return Object("Effect", position).AddComponent<ParticleEmitter>(std::move(settings));
  }
  void Step(int frames = 1) { runtime.RunFixed(frames, kStep); }
};

TEST_F(ParticleEmitterTest, BurstLivesItsLifetimeThenThePlayEnds) {
  ParticleEmitter& emitter = Emitter(Sparkle());
  emitter.Play();
  // Counted before any tick, since the burst does not wait for a frame.
  EXPECT_EQ(emitter.ParticleCount(), 12u);
  Step(4);  // 0.4 s
  EXPECT_EQ(emitter.ParticleCount(), 12u);
  EXPECT_TRUE(emitter.IsPlaying());
  Step();  // 0.5 s: every particle's time is up
  EXPECT_EQ(emitter.ParticleCount(), 0u);
  EXPECT_FALSE(emitter.IsPlaying());
}

struct RateCase {
  const char* name;
  float rate;
  float duration;
  bool loop;
  int frames;
  // The burst of 2 plus what the rate adds, unless the maximum cuts it short.
  std::size_t expected;
};

class ParticleEmitterRate : public ParticleEmitterTest,
                            public ::testing::WithParamInterface<RateCase> {};

TEST_P(ParticleEmitterRate, EmitsItsShareOfTheDuration) {
  ParticleSettings settings = Sparkle();
  settings.burstCount = 2;
  // Much longer than the run, so no particle dies and the count equals the number made.
  settings.lifetime = 100.0f;
  settings.rate = GetParam().rate;
  settings.duration = GetParam().duration;
  settings.loop = GetParam().loop;
  settings.maxParticles = 40;
  ParticleEmitter& emitter = Emitter(settings);
  emitter.Play();
  Step(GetParam().frames);
  EXPECT_EQ(emitter.ParticleCount(), GetParam().expected);
}

// At rate 5 a step makes half a particle, and the halves add up: five steps give 2.5, so 2 are
// out. Without the loop, 20 steps still make 10, because emitting ends after 1 second. At rate 100
// the total would pass 40 and is cut there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleEmitterRate,
    ::testing::Values(RateCase{"StopsAtTheDuration", 10.0f, 1.0f, false, 20, 2 + 10},
                      RateCase{"FractionsCarryOver", 5.0f, 1.0f, false, 5, 2 + 2},
                      RateCase{"LoopKeepsEmitting", 10.0f, 1.0f, true, 20, 2 + 20},
                      RateCase{"CappedAtTheMaximum", 100.0f, 1.0f, false, 10, 40}),
    testing::CaseName());

// Seeds first, then plays in a runtime of its own. The particles are copied out because the
// emitter dies with that runtime on return.
std::vector<Particle> RunSparkle(std::uint64_t seed) {
  Runtime runtime;
  SeedRandom(seed);
  auto& emitter = runtime.CreateObject("Effect").AddComponent<ParticleEmitter>(Sparkle());
  emitter.Play();
  runtime.RunFixed(3, kStep);
  return {emitter.Particles().begin(), emitter.Particles().end()};
}

TEST(ParticleEmitterSeed, SameSeedSameParticlesOtherSeedOthers) {
  const auto first = RunSparkle(7);
  const auto again = RunSparkle(7);
  const auto other = RunSparkle(8);
  ASSERT_EQ(first.size(), again.size());
  bool differs = false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, again[i].position);
    // One particle in another place is enough to show that the seed matters.
    differs = differs || !(first[i].position == other[i].position);
  }
  EXPECT_TRUE(differs);
}

TEST_F(ParticleEmitterTest, StayWithinSpeedAndFallWithGravity) {
  ParticleSettings settings = Sparkle();
  settings.gravity = {0, 0};
  // Direction 0 with no spread sends everything to the right, so y stays 0 and x is the speed
  // times 0.2 seconds, from 0.2 to 0.6.
  settings.directionDegrees = 0.0f;
  settings.spreadDegrees = 0.0f;
  ParticleEmitter& emitter = Emitter(settings);
  emitter.Play();
  Step(2);  // 0.2 s to the right at 1..3 units a second
  for (const Particle& p : emitter.Particles()) {
    EXPECT_NEAR(p.position.y, 0.0f, 1e-5);
    EXPECT_GE(p.position.x, 0.2f - 1e-5);
    EXPECT_LE(p.position.x, 0.6f + 1e-5);
  }
  // Settings can change during a play and act on particles already out: 0.1 seconds of gravity -10
  // takes 1 off the vertical speed.
  emitter.Settings().gravity = {0, -10};
  const float before = emitter.Particles()[0].velocity.y;
  Step();
  EXPECT_NEAR(emitter.Particles()[0].velocity.y, before - 1.0f, 1e-5);
}

TEST_F(ParticleEmitterTest, PlayedWhileHiddenShowsOnEnableAndHidingClears) {
  ParticleEmitter& emitter = Emitter(Sparkle());
  emitter.Owner().SetActive(false);
  emitter.Play();  // a pooled effect is played, then shown
  emitter.Owner().SetActive(true);
  EXPECT_EQ(emitter.ParticleCount(), 12u);
  // Hiding ends the play and drops the particles, so an effect shown again later does not go on
  // with old ones.
  emitter.Owner().SetActive(false);
  EXPECT_EQ(emitter.ParticleCount(), 0u);
  EXPECT_FALSE(emitter.IsPlaying());
}

TEST_F(ParticleEmitterTest, StopEndsEmittingAndCanClear) {
  ParticleSettings settings = Sparkle();
  // With this rate, two more steps would add two particles if Stop had not ended the emitting.
  settings.rate = 10.0f;
  settings.loop = true;
  ParticleEmitter& emitter = Emitter(settings);
  emitter.Play();
  emitter.Stop();
  Step(2);
  EXPECT_EQ(emitter.ParticleCount(), 12u);  // the burst lives on, no more are made
  emitter.Stop(true);
  EXPECT_FALSE(emitter.IsPlaying());
}

TEST_F(ParticleEmitterTest, WorldPassDrawsEachParticleAroundTheEmitter) {
  ParticleSettings settings = Sparkle();
  settings.burstCount = 3;
  // No speed keeps the particles on the emitter, and equal start and end values keep size and
  // colour steady, so the rectangles can be compared exactly.
  settings.startSpeedMin = 0.0f;
  settings.startSpeedMax = 0.0f;
  settings.size = 0.2f;
  settings.startScale = 1.0f;
  settings.endScale = 1.0f;
  settings.endColor = settings.startColor;
  ParticleEmitter& emitter = Emitter(settings, {0.5f, 1});
  emitter.SetSortingOrder(5);
  emitter.Play();
  WorldDrawPass pass;
  DrawList list;
  pass.Draw(runtime, camera, list);
  ASSERT_EQ(DrawnSprites(list).size(), 3u);
  for (const DrawCommand& command : list.Commands()) {
    const auto& sprite = std::get<SpriteCommand>(command.body);
    // At 100 pixels a unit the size of 0.2 is 20 pixels, and the corner lies half of that up and
    // left of the centre: 150 - 10 and 100 - 10.
    EXPECT_EQ(sprite.dest, (Rect{140, 90, 20, 20}));  // world (0.5, 1) is pixel (150, 100)
    EXPECT_EQ(command.key.order, 5);
  }

  // Under a canvas, a UI walker draws the same particles through its own mapping.
  DrawList ui;
  // Ten pixels a unit makes each particle 2 pixels wide, centred on (30, 40), so the corner is
  // (29, 39). The emitter's own place in the world plays no part here.
  emitter.EmitParticles(ui, {{0, 0}, {30, 40}, 10.0f}, {3, 1});
  ASSERT_EQ(ui.Size(), 3u);
  EXPECT_EQ(std::get<SpriteCommand>(ui.Commands()[0].body).dest, (Rect{29, 39, 2, 2}));
}

TEST_F(ParticleEmitterTest, CulledWhenItsParticlesAreOutOfView) {
  ParticleSettings settings = Sparkle();
  settings.startSpeedMin = 0.0f;
  settings.startSpeedMax = 0.0f;
  // In the mapping of the test above, x = 5 lands on pixel 600, outside the view. The emitter is
  // culled as one item, not once for each of its 12 particles.
  ParticleEmitter& emitter = Emitter(settings, {5, 0});
  emitter.Play();
  WorldDrawPass pass;
  DrawList list;
  const WorldDrawStats stats = pass.Draw(runtime, camera, list);
  EXPECT_EQ(stats.culled, 1u);
  EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace engine
