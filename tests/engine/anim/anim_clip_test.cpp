/*
 * Checks how a clip's keys become a pose: sampling the channels at a time, mapping running time
 * onto the clip, laying one pose over another and sorting keys. A pose holds an optional value per
 * channel, and an empty one means the channel is not animated and must be left alone.
 */
#include "engine/anim/anim_clip.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The channels have different key times on purpose, so one sample can fall before the first alpha
// key yet between two position keys. Scale has no keys and must come back empty.
AnimClip PopClip() {
  AnimClip clip;
  clip.name = "Pop";
  clip.length = 1.0f;
  clip.position = {{0.0f, {0, 0, 0}}, {0.5f, {2, 4, 0}}, {1.0f, {2, 0, 0}}};
  clip.alpha = {{0.25f, 0.0f}, {0.75f, 1.0f}};
  clip.active = {{0.0f, false}, {0.3f, true}, {0.9f, false}};
  clip.color = {{0.0f, Color::White()}, {1.0f, {0.0f, 0.5f, 1.0f, 0.0f}}};
  return clip;
}

TEST(AnimClipTest, ChannelsInterpolateBetweenKeysAndHoldOutside) {
  const AnimClip clip = PopClip();
  struct Case {
    float time;
    Vec3 position;
    float alpha;
    bool active;
  };
  const Case cases[] = {
      {0.0f, {0, 0, 0}, 0.0f, false},  // alpha before its first key holds that key
      {0.25f, {1, 2, 0}, 0.0f, false},
      {0.3f, {1.2f, 2.4f, 0}, 0.1f, true},  // the flag switches exactly at its key
      {0.5f, {2, 4, 0}, 0.5f, true},
      {0.75f, {2, 2, 0}, 1.0f, true},
      {0.95f, {2, 0.4f, 0}, 1.0f, false},
      {1.0f, {2, 0, 0}, 1.0f, false},
  };
  // At 0.3 the position is 0.3 / 0.5 = 0.6 of the way to {2, 4}, giving {1.2, 2.4}, while alpha is
  // (0.3 - 0.25) / 0.5 = 0.1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const ClipPose pose = clip.Evaluate(c.time);
    ASSERT_TRUE(pose.position && pose.alpha && pose.active);
    EXPECT_NEAR(pose.position->x, c.position.x, 1e-5f);
    EXPECT_NEAR(pose.position->y, c.position.y, 1e-5f);
    EXPECT_NEAR(*pose.alpha, c.alpha, 1e-5f);
    EXPECT_EQ(*pose.active, c.active);
    EXPECT_FALSE(pose.scale.has_value());  // not animated: left to the object
  }
  const ClipPose half = clip.Evaluate(0.5f);
  EXPECT_EQ(half.color, (Color{0.5f, 0.75f, 1.0f, 0.5f}));
}

TEST(AnimClipTest, ClipTimeWrapsLoopsAndHoldsOneShots) {
  AnimClip clip = PopClip();
  struct Case {
    bool loop;
    float time;
    float clipTime;
  };
  const Case cases[] = {
      {true, 0.25f, 0.25f},  {true, 2.25f, 0.25f}, {true, 1.0f, 0.0f},
      {false, 0.25f, 0.25f}, {false, 2.25f, 1.0f}, {false, -1.0f, 0.0f},
  };
  // A loop keeps the remainder, so exactly 1.0 wraps to 0, while a one-shot clamps to the range
  // from 0 to its length.
  for (const Case& c : cases) {
    clip.loop = c.loop;
    EXPECT_FLOAT_EQ(clip.ClipTime(c.time), c.clipTime) << c.loop << " " << c.time;
  }
}

TEST(AnimClipTest, LaterPoseOverridesOnlyTheChannelsItSets) {
  ClipPose base;
  base.position = Vec3{1, 1, 0};
  base.alpha = 0.5f;
  ClipPose over;
  over.alpha = 1.0f;
  over.active = false;
  base.OverrideWith(over);
  EXPECT_EQ(base.position, (Vec3{1, 1, 0}));
  EXPECT_EQ(base.alpha, 1.0f);
  EXPECT_EQ(base.active, false);
}

TEST(AnimClipTest, SortPutsKeysAndEventsInTimeOrder) {
  AnimClip clip;
  clip.length = 1.0f;
  clip.alpha = {{1.0f, 1.0f}, {0.0f, 0.0f}};
  clip.events = {{0.8f, "b", ""}, {0.2f, "a", ""}};
  clip.Sort();
  EXPECT_NEAR(*clip.Evaluate(0.5f).alpha, 0.5f, 1e-6f);
  EXPECT_EQ(clip.events.front().handler, "a");
}

}  // namespace
}  // namespace engine
