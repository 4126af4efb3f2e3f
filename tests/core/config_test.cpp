/*
 * Checks Config's enum names, colour maps and sprite getters without loading any asset. Colours go
 * in as define lists that Load turns into lookups, while atlases are assigned straight to the
 * public fields and read by the getters. Atlas builds such an atlas in memory, and SpriteName
 * flattens a result to "atlas/sprite", so one comparison shows both the atlas that answered and
 * the sprite it gave.
 */
#include "core/config.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/log/log.h"

namespace {

// The atlas is handed out as pointer to const, so a test changes what Config sees by assigning
// another atlas, not by editing this one.
std::shared_ptr<const SpriteAtlas> Atlas(std::string name,
                                         std::initializer_list<const char*> sprites) {
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name = std::move(name);
  for (const char* s : sprites)
    atlas->spriteNames.emplace(s);
  return atlas;
}

// A miss stays nullopt instead of becoming empty text, so it compares equal to std::nullopt in the
// expectations. A hit on Icon in the atlas Dynamic gives "Dynamic/Icon".
std::optional<std::string> SpriteName(const std::optional<SpriteRef>& sprite) {
  if (!sprite)
    return std::nullopt;
  return sprite->atlas + "/" + sprite->name;
}

// Member names are storage keys, so both the numbers and the spelling matter.
TEST(ConfigEnums, StoredNamesAndValuesRoundTrip) {
  // The value is a plain int, cast in each loop, so one case type serves three enums.
  struct Case {
    std::string name;
    int value;
  };
  const Case recordKeys[] = {
      {"HalfPriceUser", 0}, {"SeasonalMissionClear", 1}, {"SeasonalMapOpen", 2}};
  for (const auto& c : recordKeys) {
    // Both directions are checked: a key that prints well but does not parse back could be stored
    // and never read again.
    EXPECT_EQ(Config::EnumName(static_cast<Config::RecordKeys>(c.value)), c.name);
    EXPECT_EQ(Config::ParseEnum<Config::RecordKeys>(c.name),
              static_cast<Config::RecordKeys>(c.value));
  }
  // The values run from 95 to 100 without a gap, so an enumerator slipped in between shifts the
  // later ones and fails here.
  const Case countKeys[] = {{"BuyInAppCountTotal", 95}, {"PromotionPurchased", 96},
                            {"EventJoinCnt", 97},       {"OpenSuitCase", 98},
                            {"ViewPackagePopup", 99},   {"PurchaseNoAdsRefundAbility7", 100}};
  for (const auto& c : countKeys) {
    EXPECT_EQ(Config::EnumName(static_cast<Config::RecordCountKeys>(c.value)), c.name);
    EXPECT_EQ(Config::ParseEnum<Config::RecordCountKeys>(c.name),
              static_cast<Config::RecordCountKeys>(c.value));
  }
  const Case languages[] = {{"en", 0}, {"ko", 1}, {"ja", 2}, {"es", 3}, {"ptbr", 4}};
  for (const auto& c : languages) {
    EXPECT_EQ(Config::EnumName(static_cast<Config::Language>(c.value)), c.name);
    EXPECT_EQ(Config::ParseEnum<Config::Language>(c.name), static_cast<Config::Language>(c.value));
  }
}

// Grades 5, 6 and 10 print as their own digits. Parsing a Language has no such number form: "1" is
// refused although ko has the value 1.
TEST(ConfigEnums, UnnamedGradesUseTheirNumberAndParsingIsExact) {
  const std::pair<int, const char*> grades[] = {{1, "Common"},    {2, "UnCommon"}, {3, "Rare"},
                                                {4, "Epic"},      {5, "5"},        {6, "6"},
                                                {7, "Legendary"}, {10, "10"},      {11, "Mystic"}};
  for (const auto& [value, name] : grades)
    EXPECT_EQ(Config::EnumName(static_cast<Config::CostumeGrade>(value)), name) << value;

  // Besides the empty text these are near misses: ko in another case or with a trailing space, a
  // key that belongs to another enum, and a bare number.
  for (const char* bad : {"", "Ko", "KO", "ko ", "openSuitCase", "1"})
    EXPECT_FALSE(Config::ParseEnum<Config::Language>(bad).has_value()) << bad;
  // Differs from OpenSuitCase in the case of one letter.
  EXPECT_FALSE(Config::ParseEnum<Config::RecordCountKeys>("OpenSuitcase").has_value());
}

// Pins numbers that cannot be worked out from the names, so reordering or renumbering the
// enumerators shows up here.
TEST(ConfigEnums, ValuesMatchTheStoredNumbers) {
  EXPECT_EQ(static_cast<int>(Config::CardType::diurnalPack), 100006);
  EXPECT_EQ(static_cast<int>(Config::CardType::EventDiurnalPack), 1100006);
  EXPECT_EQ(static_cast<int>(Config::RewardType::NoAds), 99);
  EXPECT_EQ(static_cast<int>(Config::ContentsOpenType::eventpackage), 12);
  EXPECT_EQ(static_cast<int>(Config::FloatingUIDepth::UpgradeUI), 7);
  EXPECT_EQ(static_cast<int>(Config::StageType::DriveThru), 3);
}

class ConfigColors : public ::testing::Test {
 protected:
  Config config;
  // None of the three colours is the opaque white that an absent key gives, so a hit cannot pass
  // for a miss.
  const Color red{1.0f, 0.0f, 0.0f, 1.0f};
  const Color green{0.0f, 1.0f, 0.0f, 1.0f};
  const Color halfBlue{0.0f, 0.0f, 1.0f, 0.5f};
};

TEST_F(ConfigColors, NormalAndEventListsShareOneMapPerKind) {
  // Load merges the normal and the event list of a kind, and the getters take no flag to tell them
  // apart. Text and image colours stay separate.
  config._textColorDefines = {{"Default_White", Color::White()}, {"MoneyText_Critical", red}};
  config._eventTextColorDefines = {{"Event_Only", green}};
  // The same key in the image lists is a different colour, not a repeat.
  config._imageColorDefines = {{"MoneyText_Critical", halfBlue}};
  config._eventImgaeColorDefines = {{"Event_Stage_UnNotify", green}};
  ASSERT_TRUE(config.Load());

  EXPECT_EQ(config.GetTextColor("MoneyText_Critical"), red);
  EXPECT_EQ(config.GetTextColor("Event_Only"), green);
  EXPECT_EQ(config.GetImageColor("MoneyText_Critical"), halfBlue);
  EXPECT_EQ(config.GetImageColor("Event_Stage_UnNotify"), green);
  // Absent keys are opaque white; an image key is not a text key.
  EXPECT_EQ(config.GetTextColor("Event_Stage_UnNotify"), (Color::White()));
  EXPECT_EQ(config.GetImageColor("Missing"), Color::White());
}

TEST_F(ConfigColors, KeyRepeatedAcrossNormalAndEventListFailsTheLoad) {
  // The load is meant to fail, so logging is off meanwhile. The level outlasts the test and is put
  // back at the end; the checks between are EXPECTs, which do not leave the test early.
  engine::SetLogLevel(spdlog::level::off);
  config._textColorDefines = {{"Default_White", red}};
  config._eventTextColorDefines = {{"Default_White", green}};
  EXPECT_FALSE(config.Load());

  Config images;
  // The other place for a repeat is inside one list. Both entries have the same colour here, so
  // equal values do not excuse a repeated key.
  images._imageColorDefines = {{"GachaBg_Default", red}, {"GachaBg_Default", red}};
  EXPECT_FALSE(images.Load());
  engine::SetLogLevel(spdlog::level::info);
}

TEST(ConfigSprites, GettersReadTheirOwnAtlas) {
  // Icon is in all eight atlases, so only the atlas name in the result tells whether a getter read
  // the right field.
  Config config;
  config.DynamicAtlas = Atlas("Dynamic", {"Icon"});
  config.DynamicShopAtlas = Atlas("Shop", {"Icon"});
  config.CommonAtlas = Atlas("Common", {"Icon", "CommonOnly"});
  config.RenovateAtlas = Atlas("Renovate", {"Icon"});
  config.AbilityAtlas = Atlas("Ability", {"Icon"});
  config.CostumeAtlas = Atlas("Costume", {"Icon"});
  config.BoxAtlas = Atlas("Box", {"Icon"});
  config.EventAtlas = Atlas("Event", {"Icon"});

  EXPECT_EQ(SpriteName(config.GetDynamicImg("Icon")), "Dynamic/Icon");
  EXPECT_EQ(SpriteName(config.GetDynamicShop("Icon")), "Shop/Icon");
  EXPECT_EQ(SpriteName(config.GetCommonImg("Icon")), "Common/Icon");
  EXPECT_EQ(SpriteName(config.GetRenovateImg("Icon")), "Renovate/Icon");
  EXPECT_EQ(SpriteName(config.GetAilityImg("Icon")), "Ability/Icon");
  EXPECT_EQ(SpriteName(config.GetCostumeImg("Icon")), "Costume/Icon");
  EXPECT_EQ(SpriteName(config.GetBoxImage("Icon")), "Box/Icon");
  EXPECT_EQ(SpriteName(config.GetEventImage("Icon")), "Event/Icon");
  // CommonAtlas has this sprite, but a getter for one atlas does not fall back to another.
  EXPECT_EQ(config.GetEventImage("CommonOnly"), std::nullopt);

  // With Icon in every atlas, GetImgAll answers from the dynamic one; a name missing there is
  // still found in the common atlas.
  EXPECT_EQ(SpriteName(config.GetImgAll("Icon")), "Dynamic/Icon");
  EXPECT_EQ(SpriteName(config.GetImgAll("CommonOnly")), "Common/CommonOnly");
  EXPECT_EQ(config.GetImgAll("Nowhere"), std::nullopt);
}

TEST(ConfigSprites, FirstAnswerIsRememberedMissIncluded) {
  Config config;
  config.DynamicAtlas = Atlas("Dynamic", {"Present"});
  EXPECT_TRUE(config.GetDynamicImg("Present"));
  EXPECT_FALSE(config.GetDynamicImg("Absent"));

  // A later atlas is not asked again for names already answered.
  config.DynamicAtlas = Atlas("Other", {"Absent"});
  // The new atlas has no Present, so this answer can only be the remembered one, with the name of
  // the atlas it came from.
  EXPECT_EQ(SpriteName(config.GetDynamicImg("Present")), "Dynamic/Present");
  // The new atlas does have Absent; the empty result shows that the earlier miss was kept too.
  EXPECT_FALSE(config.GetDynamicImg("Absent"));
}

TEST(ConfigSprites, NamedIconsByPartCurrencyAndCardPack) {
  Config config;
  // The atlas holds exactly the names the getters should build, so a misspelt name would come back
  // as nullopt.
  config.DynamicAtlas =
      Atlas("Dynamic", {"Dynamic_Icon_CostumeType_Head", "Dynamic_Icon_CostumeType_Body",
                        "Dynamic_Icon_CostumeType_Hand", "Dynamic_Icon_Goods_Gem",
                        "Dynamic_Icon_Goods_GameMoney", "Dynamic_Icon_Goods_GameMoney_Event",
                        "Dynamic_Icon_Cardpack_Ads", "Dynamic_Icon_Cardpack_Silver",
                        "Dynamic_Icon_Cardpack_Gold", "Dynamic_Icon_Cardpack_Trade",
                        "Dynamic_Icon_Cardpack_Moon", "Dynamic_Icon_Cardpack_Sun"});

  // 0 and 4 lie just outside the parts 1 to 3 and must give no sprite, not a neighbour's.
  const std::pair<int, std::optional<std::string>> parts[] = {
      {0, std::nullopt},
      {1, "Dynamic/Dynamic_Icon_CostumeType_Head"},
      {2, "Dynamic/Dynamic_Icon_CostumeType_Body"},
      {3, "Dynamic/Dynamic_Icon_CostumeType_Hand"},
      {4, std::nullopt}};
  for (const auto& [value, expected] : parts)
    EXPECT_EQ(SpriteName(config.GetPartsImage(static_cast<Config::CostumeParts>(value))), expected)
        << value;

  struct CurrencyCase {
    int id;
    bool isEvent;
    std::optional<std::string> expected;
  };
  // The event flag changes the picture for currency 1 alone: currency 2 has the same icon both
  // ways, and unknown ids stay empty with either flag.
  const CurrencyCase currencies[] = {
      {2, false, "Dynamic/Dynamic_Icon_Goods_Gem"},
      {2, true, "Dynamic/Dynamic_Icon_Goods_Gem"},
      {1, false, "Dynamic/Dynamic_Icon_Goods_GameMoney"},
      {1, true, "Dynamic/Dynamic_Icon_Goods_GameMoney_Event"},
      {0, false, std::nullopt},
      {3, true, std::nullopt},
  };
  for (const auto& c : currencies)
    EXPECT_EQ(SpriteName(config.GetCurrencyImg(static_cast<Config::CurrencyID>(c.id), c.isEvent)),
              c.expected)
        << c.id << " " << c.isEvent;

  // The ids 100001 to 100006 have an icon, with both neighbours checked as empty. 1100001 is
  // 100001 plus 1000000 and is not folded back onto the ads pack.
  const std::pair<int, std::optional<std::string>> packs[] = {
      {100000, std::nullopt},
      {100001, "Dynamic/Dynamic_Icon_Cardpack_Ads"},
      {100002, "Dynamic/Dynamic_Icon_Cardpack_Silver"},
      {100003, "Dynamic/Dynamic_Icon_Cardpack_Gold"},
      {100004, "Dynamic/Dynamic_Icon_Cardpack_Trade"},
      {100005, "Dynamic/Dynamic_Icon_Cardpack_Moon"},
      {100006, "Dynamic/Dynamic_Icon_Cardpack_Sun"},
      {100007, std::nullopt},
      {1100001, std::nullopt},
  };
  for (const auto& [id, expected] : packs)
    EXPECT_EQ(SpriteName(config.GetNotiCardPackImage(id)), expected) << id;
}

TEST(ConfigSprites, StageSpritesAreEmptyWithoutAStageAtlas) {
  // No stage load has been asked for, so the getter has to cope without any stage atlas.
  Config config;
  EXPECT_EQ(config.GetStageImg("Food_Frame_Order"), std::nullopt);
}

}  // namespace
