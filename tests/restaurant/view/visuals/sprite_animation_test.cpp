/*
 * Builds small clips, wakes a SpriteAnimation on a scene object and calls PlayFrame with chosen
 * steps, so the clip time is known at each check. Make wires the component to a renderer and to a
 * callback that logs sprite names; Steps then records what the renderer shows after each call. The
 * playback tests run one zero-length tick after Make to put the awake clip on show before
 * stepping. Most step and frame times are quarters of a second, which add up without rounding.
 */
#include "restaurant/view/visuals/sprite_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/random/random.h"
#include "engine/scene/sprite_renderer.h"

namespace {

// Frame names count from 1 after the clip's own name, so "Idle_1" with three times gives
// "Idle_1_1", "Idle_1_2" and "Idle_1_3". The number of times decides the number of frames.
SpriteAnimation::AnimationInfo Clip(std::string name, std::vector<float> times, bool loop = true,
                                    std::string next = "") {
  SpriteAnimation::AnimationInfo clip;
  clip.aniName = std::move(name);
  clip.loop = loop;
  clip.nextAniName = std::move(next);
  for (std::size_t i = 0; i < times.size(); ++i) {
    SpriteAnimation::AniSpriteInfo frame;
    frame.frameTime = times[i];
    // Reads clip.aniName because name was moved from above.
    frame.sprite.ref = {"Character", clip.aniName + "_" + std::to_string(i + 1)};
    clip.list.push_back(frame);
  }
  return clip;
}

// A flip-book on a sprite renderer, driven by hand with a fake frame time.
class SpriteAnimationTest : public ::testing::Test {
 protected:
  SpriteAnimation& Make(std::vector<SpriteAnimation::AnimationInfo> clips,
                        std::string onAwake = "Idle_1", bool randomIdle = false) {
    engine::SceneObject& object = runtime.CreateObject("Cat");
    object.SetActive(false);  // as a template: the fields are set before it wakes
    renderer = &object.AddComponent<engine::SpriteRenderer>();
    auto& animation = object.AddComponent<SpriteAnimation>();
    animation.srenderer = engine::Handle<engine::SpriteRenderer>(renderer);
    animation.infos = std::move(clips);
    animation.OnAwakePlayAniName = std::move(onAwake);
    animation.IsRandomPlayer = randomIdle;
    // Logs into the fixture each sprite the animation reports, so a test can compare what was
    // reported with what the renderer shows.
    animation.OnChangeSprite = [this](const SpriteAnimation::Sprite& sprite) {
      told.push_back(sprite.ref.name);
    };
    object.SetActive(true);
    return animation;
  }

  // Steps and the sprite shown after each.
  std::vector<std::string> Steps(SpriteAnimation& animation, int count, float step) {
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) {
      // A null callback lets a looping clip start over; passing a real one ends playback at the
      // loop's end, as ALoopCompleteCallbackEndsPlayback checks.
      animation.PlayFrame(step, nullptr);
      shown.push_back(renderer->Sprite());
    }
    return shown;
  }

  engine::Runtime runtime;
  engine::SpriteRenderer* renderer = nullptr;
  std::vector<std::string> told;
};

// No tick or step has run here, so the sums must be ready once Make has woken the object: 0.1,
// then 0.1 + 0.1 = 0.2, then 0.2 + 0.2 = 0.4, which is also the total.
TEST_F(SpriteAnimationTest, SectionTimesAreRunningSumsOfTheFrameTimes) {
  SpriteAnimation& animation = Make({Clip("Idle_1", {0.1f, 0.1f, 0.2f})});
  const auto& clip = animation.infos[0];
  EXPECT_FLOAT_EQ(clip.list[0].sectionTime, 0.1f);
  EXPECT_FLOAT_EQ(clip.list[1].sectionTime, 0.2f);
  EXPECT_FLOAT_EQ(clip.list[2].sectionTime, 0.4f);
  EXPECT_FLOAT_EQ(clip.TotalPlayTime, 0.4f);
  EXPECT_FLOAT_EQ(animation.GetAniPlayTime("Idle_1"), 0.4f);
}

TEST_F(SpriteAnimationTest, FramesAdvanceByTheirTimesAndALoopStartsOverWithoutAddingTime) {
  // 0.25 s steps (exact in binary) over frames of 0.25, 0.25 and 0.5 s.
  SpriteAnimation& animation = Make({Clip("Idle_1", {0.25f, 0.25f, 0.5f})});
  runtime.Tick(0.0f);  // enabled: the awake clip shows its first frame at once
  ASSERT_EQ(renderer->Sprite(), "Idle_1_1");
  EXPECT_TRUE(animation.isPlay);
  EXPECT_TRUE(told.empty()) << "the first frame is not told";

  const std::vector<std::string> shown = Steps(animation, 7, 0.25f);
  // Time before each step: 0, .25, .5 (> .25: frame 2), .75 (> .5: frame 3), 1, 1.25 (> 1:
  // the loop starts over, 0.25 is taken off and nothing added), .25.
  EXPECT_EQ(shown, (std::vector<std::string>{"Idle_1_1", "Idle_1_1", "Idle_1_2", "Idle_1_3",
                                             "Idle_1_3", "Idle_1_1", "Idle_1_1"}));
  // Seven steps but three entries: a step that leaves the sprite as it was reports nothing, while
  // the return to the first frame is reported.
  EXPECT_EQ(told, (std::vector<std::string>{"Idle_1_2", "Idle_1_3", "Idle_1_1"}));
  EXPECT_EQ(animation.playListSpriteIdx, 0);
}

// The second step starts at 0.5 s, already past both short frames (0.01 and 0.02), yet it moves on
// by one frame. The third starts at 1.0 s, still inside the 1.02 s total, so the clip does not
// start over.
TEST_F(SpriteAnimationTest, AFrameShorterThanTheStepIsStillShownForOneStep) {
  SpriteAnimation& animation = Make({Clip("Idle_1", {0.01f, 0.01f, 1.0f})});
  runtime.Tick(0.0f);
  const std::vector<std::string> shown = Steps(animation, 3, 0.5f);
  EXPECT_EQ(shown, (std::vector<std::string>{"Idle_1_1", "Idle_1_2", "Idle_1_3"}));
}

TEST_F(SpriteAnimationTest, ClipsThatDoNotLoopChainOrFreezeOnTheirLastFrame) {
  SpriteAnimation& animation =
      Make({Clip("Cook", {0.25f, 0.25f}, false, "Serve"), Clip("Serve", {0.25f}, false)}, "Cook");
  runtime.Tick(0.0f);
  // "Cook" lasts 0.5 s. The fourth step starts at 0.75 s, past that end, so it is the one that
  // switches to "Serve".
  std::vector<std::string> shown = Steps(animation, 4, 0.25f);
  EXPECT_EQ(shown.back(), "Serve_1") << "chained when its time was over";
  EXPECT_EQ(animation.CurAniName(), "Serve");
  shown = Steps(animation, 6, 0.25f);
  EXPECT_EQ(shown.back(), "Serve_1");
  EXPECT_TRUE(animation.isPlay) << "frozen, not stopped";
  // Sampled after six steps of "Serve", well past its 0.25 s, so the three further steps test a
  // clip that has already ended.
  const float frozenAt = animation.deltaTime;
  Steps(animation, 3, 0.25f);
  EXPECT_FLOAT_EQ(animation.deltaTime, frozenAt) << "time no longer advances";
}

// The third step starts at 0.5 s, past the first frame's 0.25 s, so frame 2 is up when "Dance" is
// asked for. Afterwards the index is 0 while the renderer still shows frame 2: Play resets the
// timing without redrawing.
TEST_F(SpriteAnimationTest, PlayingAnUnknownClipKeepsTheShownOneAndRestartsItsTiming) {
  SpriteAnimation& animation = Make({Clip("Idle_1", {0.25f, 0.25f})});
  runtime.Tick(0.0f);
  Steps(animation, 3, 0.25f);
  ASSERT_EQ(renderer->Sprite(), "Idle_1_2");
  animation.Play("Dance");
  EXPECT_EQ(animation.CurAniName(), "Idle_1");
  EXPECT_EQ(renderer->Sprite(), "Idle_1_2");
  EXPECT_FLOAT_EQ(animation.deltaTime, 0.0f);
  EXPECT_EQ(animation.playListSpriteIdx, 0);
}

// The calls start at 0, 0.25 and 0.5 s; the third is past the 0.25 s total and completes the loop.
// The fourth finds playback ended, so the count stays at 1.
TEST_F(SpriteAnimationTest, ALoopCompleteCallbackEndsPlayback) {
  SpriteAnimation& animation = Make({Clip("Idle_1", {0.25f})});
  runtime.Tick(0.0f);
  int completions = 0;
  for (int i = 0; i < 4; ++i) {
    animation.PlayFrame(0.25f, [&completions] { ++completions; });
  }
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(animation.isPlay);
}

TEST_F(SpriteAnimationTest, TheIdlePlayerSwitchesToIdle2AtAboutOneLoopEndInSeven) {
  // A fixed seed makes the draws repeat from run to run, so the share checked below does not vary
  // by chance.
  engine::SeedRandom(20261227);
  SpriteAnimation& animation =
      Make({Clip("Idle_1", {0.25f}), Clip("Idle_2", {0.25f})}, "Idle_1", true);
  runtime.Tick(0.0f);
  int loopEnds = 0;
  int switches = 0;
  for (int i = 0; i < 4000; ++i) {
    if (animation.CurAniName() == "Idle_2") {
      animation.Play("Idle_1");  // count the ends of "Idle_1" only
    }
    // Must be read before PlayFrame, which changes both the time and possibly the current clip
    // when a loop ends.
    const bool atEnd = animation.deltaTime > animation.CurInfo()->TotalPlayTime;
    animation.PlayFrame(0.25f, nullptr);
    if (atEnd) {
      ++loopEnds;
      switches += animation.CurAniName() == "Idle_2" ? 1 : 0;
    }
  }
  // Guards the division below and makes sure the share rests on a large enough sample. One in
  // seven is about 0.143, inside the 0.10 to 0.20 band.
  ASSERT_GT(loopEnds, 500);
  const double share = static_cast<double>(switches) / loopEnds;
  EXPECT_GT(share, 0.10);
  EXPECT_LT(share, 0.20);
}

// The clip keeps its own 0.25 s frame and gains two of 0.1 s, so the last section ends at 0.25 +
// 0.1 + 0.1 = 0.45 s. A name without a clip adds none.
TEST_F(SpriteAnimationTest, SetSpriteAppendsTenthOfASecondFramesAndRecomputesTheTimes) {
  SpriteAnimation& animation = Make({Clip("Roll", {0.25f})}, "Roll");
  animation.SetSprite("Roll", {{{"Effect", "Effect_Dice_2"}}, {{"Effect", "Effect_Dice_3"}}});
  ASSERT_EQ(animation.infos[0].list.size(), 3u);
  EXPECT_FLOAT_EQ(animation.infos[0].list[2].frameTime, 0.1f);
  EXPECT_FLOAT_EQ(animation.infos[0].list[2].sectionTime, 0.45f);
  EXPECT_FLOAT_EQ(animation.GetAniPlayTime("Roll"), 0.45f);
  animation.SetSprite("Missing", {{{"Effect", "Effect_Dice_4"}}});
  EXPECT_EQ(animation.infos.size(), 1u);
}

}  // namespace
