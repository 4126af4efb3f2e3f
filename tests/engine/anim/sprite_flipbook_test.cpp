/*
 * Checks frame animation at two levels: Flipbook computes a frame from elapsed seconds and keeps
 * no state, while FlipbookPlayer accumulates time and reports when the frame changes.
 */
#include "engine/anim/sprite_flipbook.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FlipbookTest, FrameAtTimeLoopsOrHoldsTheLastFrame) {
  struct Case {
    bool loop;
    double seconds;
    int frame;
  };
  // Four frames at 10 per second: 0.4 s per pass.
  const Case cases[] = {
      {true, 0.0, 0},  {true, 0.09, 0},  {true, 0.1, 1},  {true, 0.35, 3},  {true, 0.4, 0},
      {true, 1.25, 0}, {false, 0.35, 3}, {false, 5.0, 3}, {false, -1.0, 0},
  };
  // 1.25 s is three passes of 0.4 s plus 0.05 s, which is frame 0 again.
  for (const Case& c : cases) {
    const Flipbook book{4, 10.0f, c.loop};
    EXPECT_EQ(book.FrameAt(c.seconds), c.frame) << c.loop << " " << c.seconds;
  }
  EXPECT_EQ((Flipbook{4, 0.0f, true}).FrameAt(3.0), 0);  // no rate: stays on the first frame
}

TEST(FlipbookTest, PlayerReportsFrameChangesAndTheEndOfAOneShot) {
  FlipbookPlayer player(Flipbook{3, 4.0f, false});
  EXPECT_FALSE(player.Update(1.0f));  // not started
  player.Play();
  int changes = 0;
  for (int i = 0; i < 8; ++i) {
    changes += player.Update(0.125f) ? 1 : 0;
  }
  // Frames change at 0.25 s and 0.5 s. The one second played goes past the end, and the last frame
  // stays.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(player.Frame(), 2);
  EXPECT_TRUE(player.IsFinished());
  player.Play();
  EXPECT_EQ(player.Frame(), 0);
  EXPECT_FALSE(player.IsFinished());
}

}  // namespace
}  // namespace engine
