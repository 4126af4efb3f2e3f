/*
 * Checks that skeleton descriptions load from JSON and that a player runs their animations by name
 * and duration. Loading reports failure through a result that carries an error text. The player
 * advances with Update and calls its completion handlers at the end of a pass: once per pass for a
 * loop, once in total for a one-shot, which then holds its end time.
 */
#include "engine/anim/skeletal_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace engine {
namespace {

std::shared_ptr<const SkeletonData> Piggy() {
  SkeletonLoadResult loaded =
      LoadSkeletonFile(std::string(WHISKER_SOURCE_DIR) + "/assets/skeletons/piggy.json");
  // Records a failure without stopping. The empty fallback keeps the returned pointer valid, so
  // callers then fail on a missing animation and not on a null pointer.
  EXPECT_TRUE(loaded) << loaded.error;
  return std::make_shared<const SkeletonData>(loaded.data.value_or(SkeletonData{}));
}

TEST(SkeletonDataTest, ShippedPiggyHasItsAnimations) {
  const auto piggy = Piggy();
  for (const char* name : {"Idle", "Idle2", "Full", "Run", "Run2"}) {
    const SkeletonAnimation* a = piggy->Find(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_GT(a->duration, 0.0f);
  }
}

TEST(SkeletonDataTest, BrokenDescriptionsNameWhatIsWrong) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {"{ not json", "not valid JSON"},
      {"[]", "top level"},
      {R"({"name": "x"})", "\"animations\""},
      {R"({"animations": {"Run": {}}})", "animations.Run.duration"},
      {R"({"animations": {"Run": {"duration": "fast"}}})", "animations.Run.duration"},
      {R"({"animations": {"Run": {"duration": -1}}})", "negative"},
      {R"({"animations": {"Run": {"duration": 1e308}}})", "too large"},
      {R"({"name": 3, "animations": {}})", "\"name\""},
  };
  // An error has to name both the source passed in and the offending field, so a broken file can
  // be found from the message alone. The value 1e308 is a valid double but far beyond the range of
  // a float.
  for (const Case& c : cases) {
    const SkeletonLoadResult r = ParseSkeletonJson(c.json, "test.json");
    EXPECT_FALSE(r) << c.json;
    EXPECT_NE(r.error.find("test.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
  }
  EXPECT_FALSE(LoadSkeletonFile("/no/such/skeleton.json"));
}

class SkeletalPlayerTest : public ::testing::Test {
 protected:
  SkeletalPlayerTest() : player(Data()) {
    player.OnComplete([this](const std::string& name) { completed.push_back(name); });
  }
  // Static because the constructor calls it to initialise the player, before the fixture is fully
  // built.
  static std::shared_ptr<const SkeletonData> Data() {
    auto data = std::make_shared<SkeletonData>();
    data->name = "Test";
    data->animations = {{"Idle", 1.0f}, {"Run", 0.5f}, {"Blink", 0.0f}};
    return data;
  }
  SkeletalPlayer player;
  std::vector<std::string> completed;
};

TEST_F(SkeletalPlayerTest, LoopCompletesEveryPassOneShotOnceAndHolds) {
  struct Case {
    const char* name;
    bool loop;
    float dt;
    int frames;
    int completions;
  };
  const Case cases[] = {
      {"loop", true, 0.25f, 10, 2},  // 2.5 s of a 1 s loop
      {"loop, one long frame", true, 3.5f, 1, 3},
      {"one-shot", false, 0.25f, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    completed.clear();
    // The cases share one player and one animation name, so this call must reset the time and the
    // completion state even though Idle is already current.
    ASSERT_TRUE(player.SetAnimation("Idle", c.loop));
    for (int i = 0; i < c.frames; ++i) {
      player.Update(c.dt);
    }
    EXPECT_EQ(completed.size(), static_cast<std::size_t>(c.completions));
    EXPECT_EQ(player.CurrentAnimation(), "Idle");
  }
  // Describes the last case, the one-shot: 2.5 s were played, but its time stops at the 1 s
  // length.
  EXPECT_TRUE(player.IsComplete());
  EXPECT_FLOAT_EQ(player.Time(), 1.0f);  // the one-shot holds its last pose
}

TEST_F(SkeletalPlayerTest, UnknownAnimationIsRefusedAndTheCurrentOneGoesOn) {
  player.SetAnimation("Run", true);
  player.Update(0.25f);
  // A refused name must not restart or stop Run, so both the name and the 0.25 s already played
  // are checked.
  EXPECT_FALSE(player.SetAnimation("Dance", true));
  EXPECT_EQ(player.CurrentAnimation(), "Run");
  EXPECT_FLOAT_EQ(player.Time(), 0.25f);
}

TEST_F(SkeletalPlayerTest, CompletionHandlerCanChainTheRestingAnimation) {
  // A one-shot run, then back to a looping idle, as a completion handler sets it.
  player.OnComplete([this](const std::string& name) {
    if (name == "Run") {
      player.SetAnimation("Idle", true);
    }
  });
  player.SetAnimation("Run", false);
  player.Update(0.4f);
  EXPECT_EQ(player.CurrentAnimation(), "Run");
  // The total of 0.6 s passes the end of the 0.5 s run, and the handler starts Idle from inside
  // this Update. The extra 0.1 s is not passed on, so Idle begins at 0.
  player.Update(0.2f);
  EXPECT_EQ(player.CurrentAnimation(), "Idle");
  EXPECT_TRUE(player.IsLooping());
  EXPECT_FLOAT_EQ(player.Time(), 0.0f);
  // The fixture's handler ran as well, so OnComplete adds a handler and does not replace the
  // earlier one.
  EXPECT_EQ(completed, (std::vector<std::string>{"Run"}));
}

TEST_F(SkeletalPlayerTest, ZeroLengthAnimationCompletesOnItsFirstUpdate) {
  player.SetAnimation("Blink", false);
  // With no length to play, even an update of zero seconds reaches the end. The later update must
  // not report it a second time.
  player.Update(0.0f);
  EXPECT_EQ(completed, (std::vector<std::string>{"Blink"}));
  player.Update(1.0f);
  EXPECT_EQ(completed.size(), 1u);
}

}  // namespace
}  // namespace engine
