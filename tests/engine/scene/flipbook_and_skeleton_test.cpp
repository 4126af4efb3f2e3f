/*
 * Plays sprite flipbooks and a skeletal animation in fixed steps of 0.1 seconds and checks what is
 * shown after each. Run ticks the runtime and reads the sprite from the book's target, so it also
 * works when the renderer sits on another object. The skeleton test listens for completion
 * instead, since its data holds just a name and a length.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"
#include "engine/scene/flipbook_component.h"
#include "engine/scene/skeletal_animation_component.h"
#include "world_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

constexpr float kStep = 0.1f;

class FlipbookComponentTest : public testing::WorldFixture {
 protected:
  // Shown sprite after each of `frames` steps.
  std::vector<std::string> Run(FlipbookComponent& book, int frames) {
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
      runtime.Tick(kStep);
      shown.push_back(book.Target()->Sprite());
    }
    return shown;
  }
};

TEST_F(FlipbookComponentTest, ShowsFramesAtItsRateAndLoops) {
  SpriteRenderer& dice = Sprite("", {0, 0});
  auto& book = dice.Owner().AddComponent<FlipbookComponent>(
      std::vector<std::string>{"Dice_1", "Dice_2", "Dice_3"}, 5.0f);
  EXPECT_EQ(dice.Sprite(), "Dice_1");  // the first frame at once, when enabled
  // At 5 frames a second a step is half a sprite. Dice_2 appears at 0.2 seconds, Dice_3 at 0.4,
  // and the list starts over at 0.6.
  EXPECT_THAT(Run(book, 8), ElementsAre("Dice_1", "Dice_2", "Dice_2", "Dice_3", "Dice_3", "Dice_1",
                                        "Dice_1", "Dice_2"));
}

TEST_F(FlipbookComponentTest, OneShotHoldsItsLastFrame) {
  SpriteRenderer& dust = Sprite("", {0, 0});
  auto& book = dust.Owner().AddComponent<FlipbookComponent>(
      std::vector<std::string>{"Dust_1", "Dust_2"}, 10.0f, false);
  // At 10 frames a second a step is one sprite, so the last is reached in the first step and then
  // held.
  EXPECT_THAT(Run(book, 4), ElementsAre("Dust_2", "Dust_2", "Dust_2", "Dust_2"));
  EXPECT_TRUE(book.IsFinished());
}

TEST_F(FlipbookComponentTest, DrivesAnotherRendererAndRestartsWhenShownAgain) {
  SpriteRenderer& face = Sprite("", {0, 0});
  SceneObject& driver = Object("Driver");
  // Inactive while the book is set up, so that the book is first enabled when it already has its
  // target.
  driver.SetActive(false);
  auto& book =
      driver.AddComponent<FlipbookComponent>(std::vector<std::string>{"Face_1", "Face_2"}, 10.0f);
  book.SetTarget(&face);
  driver.SetActive(true);
  Run(book, 1);
  EXPECT_EQ(face.Sprite(), "Face_2");
  driver.SetActive(false);
  driver.SetActive(true);
  EXPECT_EQ(face.Sprite(), "Face_1");
}

TEST_F(FlipbookComponentTest, SkeletonPlaysInGameTimeAndReportsCompletion) {
  auto data = std::make_shared<SkeletonData>();
  data->name = "Piggy";
  data->animations = {{"Open", 0.3f}};
  auto& piggy = Object("Piggy").AddComponent<SkeletalAnimationComponent>(data);
  std::vector<std::string> completed;
  piggy.Player().OnComplete([&completed](const std::string& name) { completed.push_back(name); });
  ASSERT_TRUE(piggy.SetAnimation("Open", false));
  runtime.SetTimeScale(0.0f);
  runtime.RunFixed(5, kStep);
  EXPECT_TRUE(completed.empty());
  runtime.SetTimeScale(1.0f);
  // Three steps of 0.1 cover the length of 0.3. The five steps at scale 0 before them counted for
  // nothing.
  runtime.RunFixed(3, kStep);
  EXPECT_THAT(completed, ElementsAre("Open"));
  EXPECT_EQ(piggy.CurrentAnimation(), "Open");
  // An unknown animation name is refused with false.
  EXPECT_FALSE(piggy.SetAnimation("Fly", true));
}

}  // namespace
}  // namespace engine
