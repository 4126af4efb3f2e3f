/*
 * Checks how sprite names are sorted into art atlases and found again through the config. The
 * first test covers the naming rule alone, the second fills a config from a short list and from a
 * folder that does not exist, and the third asks a fully booted game for its shipped drawings. A
 * sprite that was not listed has to come back as an empty optional, not as a guess from its name.
 */
#include "core/config_art_atlases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../engine/core/log_capture.h"
#include "core/config.h"
#include "core/root/game_root_fixture.h"

namespace {

TEST(ConfigArtAtlases, EachFamilyGoesToItsAtlas) {
  struct Case {
    const char* sprite;
    const char* atlas;
  };
  // The start of the name decides, not a word inside it: Hud_Btn_Shop goes to Common while
  // Shop_Package_1 goes to DynamicShop, and Event_Hud_101 goes to Event. Several families share
  // Dynamic.
  const Case cases[] = {
      {"Ability_Icon_1", "Ability"},
      {"Costume_101", "Costume"},
      {"Suitcase_Gold", "Box"},
      {"Event_Hud_101", "Event"},
      {"Renovate_Icon_Stage_1", "Renovate"},
      {"Shop_Package_1", "DynamicShop"},
      {"Dynamic_Icon_Goods_Gem", "Dynamic"},
      {"Menu_Icon_7", "Dynamic"},
      {"Item_Key_Gold", "Dynamic"},
      {"Currency_Gem", "Dynamic"},
      {"Hud_Btn_Shop", "Common"},
      {"Customer_WaitOrder", "Common"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArtAtlasOf(c.sprite), c.atlas) << c.sprite;
  }
}

TEST(ConfigArtAtlases, OnlyDrawnSpritesAreFoundAndAMissingFolderIsLogged) {
  Config config;
  FillConfigArtAtlases(config, {"Menu_Icon_1", "Shop_Gem_1"});
  ASSERT_TRUE(config.GetDynamicImg("Menu_Icon_1"));
  EXPECT_EQ(config.GetDynamicImg("Menu_Icon_1")->atlas, "Dynamic");
  // Menu_Icon_2 belongs to the same family as the listed Menu_Icon_1 but was not in the list, so a
  // fitting name alone is not enough.
  EXPECT_EQ(config.GetDynamicImg("Menu_Icon_2"), std::nullopt);
  // Each atlas holds its own family only.
  EXPECT_EQ(config.GetDynamicImg("Shop_Gem_1"), std::nullopt);
  EXPECT_TRUE(config.GetDynamicShop("Shop_Gem_1"));

  // The capture has to be in place before the fill, or the message about the folder would be
  // missed.
  engine::testing::LogCapture log;
  Config empty;
  FillConfigArtAtlasesFromFolder(empty, "/nonexistent/art");
  EXPECT_TRUE(log.Contains("/nonexistent/art"));
  // Even with no folder the atlas object is created, so a lookup finds nothing instead of going
  // through a null pointer.
  ASSERT_TRUE(empty.CommonAtlas != nullptr);
  EXPECT_EQ(empty.GetCommonImg("Common_Btn_Close"), std::nullopt);
}

// What the running game asks the atlases for is there once the root has loaded the game data.
TEST(ConfigArtAtlases, BootedRootFindsTheShippedDrawings) {
  game_root_testing::RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  Config* config = Config::Instance();
  ASSERT_NE(config, nullptr);
  struct Case {
    const char* what;
    std::optional<SpriteRef> found;
    const char* atlas;
  };
  // Every lookup runs while this table is built, before the first check.
  const Case cases[] = {
      {"a dish", config->GetDynamicImg("Menu_Icon_72"), "Dynamic"},
      {"a stage picture", config->GetRenovateImg("Renovate_Icon_Stage_21"), "Renovate"},
      {"a renovation warning", config->GetRenovateImg("Renovate_Icon_Alarm_Warning"), "Renovate"},
      {"a shop package", config->GetDynamicShop("Shop_Package_1"), "DynamicShop"},
      {"a common button", config->GetCommonImg("Common_Btn_Close"), "Common"},
      {"an event badge", config->GetEventImage("Event_Hud_101"), "Event"},
      {"an ability", config->GetAilityImg("Ability_Icon_1"), "Ability"},
      {"a suitcase", config->GetBoxImage("Suitcase_Gold"), "Box"},
      {"a HUD sprite through both atlases", config->GetImgAll("Hud_Btn_Shop"), "Common"},
      {"the money icon", config->GetCurrencyImg(Config::CurrencyID::Money, /*isEvent=*/false),
       "Dynamic"},
      {"the event money icon", config->GetCurrencyImg(Config::CurrencyID::Money, /*isEvent=*/true),
       "Dynamic"},
      {"a costume part", config->GetPartsImage(Config::CostumeParts::Hand), "Dynamic"},
  };
  for (const Case& c : cases) {
    // Has to stop the test on a miss, since the next line reads through the optional.
    ASSERT_TRUE(c.found) << c.what;
    EXPECT_EQ(c.found->atlas, c.atlas) << c.what;
  }
  // Shows that the lookups above did not succeed merely because any name is accepted.
  EXPECT_EQ(config->GetDynamicImg("No_Such_Sprite"), std::nullopt);
}

}  // namespace
