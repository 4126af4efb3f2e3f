/*
 * Drives Config's stage atlas loading through a real engine runtime: the fixture registers two
 * atlases as data assets, and the test requests one after the other, ticking frames so that each
 * load can finish. The atlases share one sprite name and have one of their own each, so a lookup
 * shows which atlas answered and whether an old answer survived the switch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/config.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"

namespace {

class StageAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* address : {"Atlas_Stage_1", "Atlas_Stage_2"}) {
      runtime.GetAssets().RegisterDataAsset<SpriteAtlas>(address, [address] {
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->name = address;
        atlas->spriteNames = {"Food_Frame_Order", std::string(address) + "_Floor"};
        return atlas;
      });
    }
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      runtime.Tick(1.0f / 60.0f);
  }

  engine::Runtime runtime;
  Config config;
};

TEST_F(StageAtlasTest, SecondStageForgetsTheFirstAtlasUntilItsOwnHasLoaded) {
  int completions = 0;
  config.LoadStageAtlas("Atlas_Stage_1", [&completions] { ++completions; });
  // Asked before the atlas has arrived; the same name is found below, so this early miss must not
  // stay cached.
  EXPECT_EQ(config.GetStageImg("Food_Frame_Order"), std::nullopt);
  EXPECT_EQ(completions, 0);
  Frames(2);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Config::initStageImg);
  ASSERT_TRUE(config.GetStageImg("Food_Frame_Order"));
  EXPECT_EQ(config.GetStageImg("Food_Frame_Order")->atlas, "Atlas_Stage_1");
  EXPECT_TRUE(config.GetStageImg("Atlas_Stage_1_Floor"));

  config.LoadStageAtlas("Atlas_Stage_2", nullptr);
  // Starting the second load drops the first atlas at once, not when the second arrives.
  EXPECT_EQ(config.GetStageImg("Food_Frame_Order"), std::nullopt);
  Frames(2);
  ASSERT_TRUE(config.GetStageImg("Food_Frame_Order"));
  EXPECT_EQ(config.GetStageImg("Food_Frame_Order")->atlas, "Atlas_Stage_2");
  // The cache was emptied, so the first stage's sprites are gone with its atlas.
  EXPECT_EQ(config.GetStageImg("Atlas_Stage_1_Floor"), std::nullopt);
  EXPECT_TRUE(config.GetStageImg("Atlas_Stage_2_Floor"));
}

}  // namespace
