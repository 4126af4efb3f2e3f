/*
 * Checks the arithmetic that places a sound: from source and listener positions to a gain and a
 * pan, then from a pan to left and right levels. Tables hold the inputs and expected results, and
 * no audio device is needed.
 */
#include "engine/audio/spatial_mix.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct MixCase {
  const char* what;
  Vec2 source;
  float gain;
  float pan;
};

// Listener at (10, 10); full volume within 5, silent from 25, panned fully at 10 to a side.
const MixCase kMixCases[] = {
    {"at the listener", {10, 10}, 1.0f, 0.0f},
    {"inside the full-volume ring", {13, 14}, 1.0f, 0.3f},
    {"halfway out", {10, 25}, 0.5f, 0.0f},
    {"at the silent edge", {35, 10}, 0.0f, 1.0f},
    {"far away", {-100, 10}, 0.0f, -1.0f},
    {"left", {5, 10}, 1.0f, -0.5f},
    {"far right", {30, 10}, 0.25f, 1.0f},
};

// Gain falls in a straight line: 15 away gives (25 - 15) / (25 - 5) = 0.5. Pan uses the sideways
// offset alone, so (13, 14) gives 3 / 10 = 0.3, and 20 to the right is held at 1.
TEST(SpatialMix, AttenuatesByDistanceAndPansByOffset) {
  const SpatialSettings settings{5.0f, 25.0f, 10.0f};
  for (const auto& c : kMixCases) {
    const SpatialMix mix = ComputeSpatialMix(c.source, {10, 10}, settings);
    EXPECT_NEAR(mix.gain, c.gain, 1e-5f) << c.what;
    EXPECT_NEAR(mix.pan, c.pan, 1e-5f) << c.what;
  }
}

TEST(SpatialMix, DegenerateSettingsStayFinite) {
  // No fade band: a hard edge instead of a division by zero.
  const SpatialSettings edge{10.0f, 10.0f, 0.0f};
  EXPECT_EQ(ComputeSpatialMix({5, 0}, {0, 0}, edge).gain, 1.0f);
  EXPECT_EQ(ComputeSpatialMix({15, 0}, {0, 0}, edge).gain, 0.0f);
  // A pan width of zero means centred, not a division by zero.
  EXPECT_EQ(ComputeSpatialMix({15, 0}, {0, 0}, edge).pan, 0.0f);
}

struct PanCase {
  float pan;
  StereoLevels expected;
};

// Only the far side is lowered: at 0.5 it gets 255 * 0.5 = 127.5, rounded to 128. Pans beyond 1
// are held, so 7 acts like 1.
const PanCase kPanCases[] = {
    {0.0f, {255, 255}}, {1.0f, {0, 255}},    {-1.0f, {255, 0}},
    {0.5f, {128, 255}}, {-0.5f, {255, 128}}, {7.0f, {0, 255}},
};

TEST(SpatialMix, PanKeepsTheNearSideFull) {
  for (const auto& c : kPanCases) {
    const StereoLevels levels = LevelsForPan(c.pan);
    EXPECT_EQ(levels.left, c.expected.left) << c.pan;
    EXPECT_EQ(levels.right, c.expected.right) << c.pan;
  }
}

}  // namespace
}  // namespace engine
