/*
 * Checks the path of an analytics event from the catalogue, which builds its name and ordered
 * parameters, through the dispatcher, which converts and sends it, to the usage and attribution
 * services. A recording sink stands at the end of that path for most tests, and one test writes
 * through the real JSON lines sink. The cases pin what must survive the trip: the kind of each
 * value, the order of the keys, and the difference between no parameter list and an empty one.
 * Purchases and targeted events are checked to reach one service alone.
 */
#include "platform/vh_analytics_prop.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/device/test_files.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "platform/analytics_catalogue.h"
#include "platform/recording_analytics_sink.h"

namespace {

using platform_testing::RecordingAnalyticsSink;
using Value = std::variant<std::int64_t, double, std::string>;

// Hands over the optional list untouched, so an event without a list and one with an empty list
// stay different on the way to the sink.
void Send(VhAnalyticsProp& prop, const AnalyticsEvent& event) {
  prop.AllEvent(IngameEventType::None, event.name, event.args);
}

std::vector<std::string> Keys(const AnalyticsEvent& event) {
  std::vector<std::string> keys;
  // Only for events that carry a list: value() throws when there is none.
  for (const VhParameter& parameter : event.args.value())
    keys.push_back(parameter.key);
  return keys;
}

// The kind is decided from the fields at conversion, in a fixed order.
struct ConversionCase {
  const char* label;
  VhParameter parameter;
  // The variant also fixes the type: an integer 0 and a double 0.0 do not compare equal here.
  Value usage;
  std::string attribution;
};

TEST(VhParameterTest, ConvertsByTheValueItHolds) {
  // A negative number stands for "no value" and leaves as empty text, while zero is a real value
  // and is kept. So -7 becomes "" and 0 becomes "0", and a double turns into text from -1.0
  // downwards.
  const ConversionCase cases[] = {
      {"positive integer", {"idx", 5}, std::int64_t{5}, "5"},
      {"zero integer", {"idx", 0}, std::int64_t{0}, "0"},
      {"negative integer goes out as empty text", {"mission", -1}, std::string(), ""},
      {"any negative integer", {"mission", -7}, std::string(), ""},
      {"text", {"place", "shop"}, std::string("shop"), "shop"},
      {"double", {"value", 0.0123}, 0.0123, "0.0123"},
      {"zero double is still a double", {"value", 0.0}, 0.0, "0"},
      {"double of -1 goes out as empty text", {"value", -1.0}, std::string(), ""},
      {"double below -1 too", {"value", -2.5}, std::string(), ""},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.label);
    const services::AnalyticsParameter usage = c.parameter.ToUsageParameter();
    EXPECT_EQ(usage.key, c.parameter.key);
    EXPECT_EQ(usage.value, c.usage);
    // The attribution side takes text only, so 0.0123 must become "0.0123" and 0.0 must become
    // "0", without trailing zeros.
    const auto pair = c.parameter.ConvertToKeyValuePair();
    EXPECT_EQ(pair.first, c.parameter.key);
    EXPECT_EQ(pair.second, c.attribution);
  }
}

class VhAnalyticsPropTest : public ::testing::Test {
 protected:
  // Declared before the dispatcher, which is built on it: members are constructed in this order
  // and destroyed in reverse.
  RecordingAnalyticsSink sink;
  VhAnalyticsProp prop{sink};
};

TEST_F(VhAnalyticsPropTest, NoArgumentsAndAnEmptyListReachBothServicesDifferently) {
  Send(prop, analytics_catalogue::Install());
  Send(prop, analytics_catalogue::Launch());
  // A chapter event is optional because not every number has one; chapter 3 does, so value()
  // cannot throw here.
  Send(prop, analytics_catalogue::ChapterClear(3).value());

  const auto usage = sink.UsageEvents();
  const auto attribution = sink.AttributionEvents();
  // The indexing below is only valid with three entries, so a wrong count has to stop the test.
  ASSERT_EQ(usage.size(), 3u);
  ASSERT_EQ(attribution.size(), 3u);
  EXPECT_EQ(usage[0].name, "install");
  EXPECT_FALSE(usage[0].parameters.has_value());
  EXPECT_FALSE(attribution[0].values.has_value());
  EXPECT_EQ(usage[1].name, "launch");
  EXPECT_FALSE(usage[1].parameters.has_value());
  EXPECT_FALSE(attribution[1].values.has_value());
  EXPECT_EQ(usage[2].name, "m_chapter_clear_1_3");
  ASSERT_TRUE(usage[2].parameters.has_value());
  EXPECT_TRUE(usage[2].parameters->empty());
  ASSERT_TRUE(attribution[2].values.has_value());
  EXPECT_TRUE(attribution[2].values->empty());
}

TEST_F(VhAnalyticsPropTest, MainPlayMissionArrivesAsEmptyTextInBothServices) {
  // Outside event play the order 4 is dropped and a negative number takes its place, which the
  // conversion then turns into empty text.
  const int mission = analytics_catalogue::MissionValue(false, 4);
  Send(prop, analytics_catalogue::UpgradeClear(2, 5, 0, 37, mission));

  const auto usage = sink.UsageEvents().at(0);
  const auto attribution = sink.AttributionEvents().at(0);
  ASSERT_EQ(usage.parameters->size(), 5u);
  const services::AnalyticsParameter& last = usage.parameters->back();
  EXPECT_EQ(last.key, "mission");
  EXPECT_EQ(last.value, Value(std::string()));
  EXPECT_EQ(attribution.values->back(), (std::pair<std::string, std::string>{"mission", ""}));
  // "num" 0 (the first upgrade of the stage) stays an integer.
  EXPECT_EQ((*usage.parameters)[2].value, Value(std::int64_t{0}));
  // The keys run stage, order, num, time, mission, so index 2 holds the third argument, 0. It must
  // not be mistaken for a missing value.
  EXPECT_EQ((*attribution.values)[2], (std::pair<std::string, std::string>{"num", "0"}));
}

TEST_F(VhAnalyticsPropTest, EventPlayMissionIsTheMissionOrder) {
  // In event play the mission order 2 passes through as it is and arrives as an integer at index
  // 1.
  Send(prop,
       analytics_catalogue::HelperEnter(10001, analytics_catalogue::MissionValue(true, 2), 1));
  const auto usage = sink.UsageEvents().at(0);
  EXPECT_EQ((*usage.parameters)[1].value, Value(std::int64_t{2}));
}

struct OrderCase {
  AnalyticsEvent event;
  std::string name;
  std::vector<std::string> keys;
};

TEST(AnalyticsCatalogueTest, ParametersGoOutInCatalogueOrder) {
  using namespace analytics_catalogue;
  // The numbers are only filler, since names and keys are what is compared. Argument order and key
  // order need not look alike across events: a season exit sends count before level and a season
  // pass sends level before count. The ad impression takes three arguments but sends four keys,
  // because the catalogue adds the currency itself.
  const OrderCase cases[] = {
      {MachineOpen(1, 2, 3), "m_machine_open", {"stage", "idx", "num"}},
      {MachineUpgrade(1, 2, 10), "m_machine_upgrade", {"stage", "idx", "lv"}},
      {UpgradeClear(1, 2, 3, 4, -1),
       "m_upgrade_clear",
       {"stage", "order", "num", "time", "mission"}},
      {StageClear(3, 12), "m_stage_clear", {"lv", "num"}},
      {UseGem(1, 30, 2, -1), "m_use_gem", {"lv", "usegem", "usetype", "mission"}},
      {CostumeLevelUp(101, 2, 3, 40, 5),
       "m_costume_lv_up",
       {"idx", "lv", "grade", "usegem", "stage"}},
      {CostumeLevelReset(5, 101, 9, 3), "m_costume_lv_reset", {"stage", "idx", "lv", "grade"}},
      {SuitcaseBuy(1, 102, 2, 300, 0),
       "m_suitcase_buy",
       {"stage", "idx", "buy_type", "amount", "fixed_grade"}},
      {HelperSelect(1, -1, 4, 2), "m_helper_select", {"stage", "mission", "list_count", "grade"}},
      {AdSupplyReward(1, 0, 0, 0, -1),
       "m_adsupply_reward",
       {"stage", "reward_type", "ability_lv", "gem_value", "mission"}},
      {AdsReward("booster", 1, true, -1), "m_ads_reward", {"idx", "stage", "type", "mission"}},
      {AdImpression("Local", "REWARDED", 0.5),
       "ad_impression",
       {"ad_source", "ad_format", "value", "currency"}},
      {PurchaseInapp(1, 7, 1, "shop", -1),
       "m_purchase_inapp",
       {"stage", "idx", "count", "place", "mission"}},
      {PurchaseFirst(7, 1, "shop", -1), "m_purchase_first", {"idx", "stage", "place", "mission"}},
      {PiggyBank(1, "upgrade", 120, -1),
       "m_piggy_bank",
       {"stage", "place", "gem_value", "mission"}},
      {SeasonExit(2, 5, 3), "m_season_exit", {"theme", "count", "level"}},
      {SeasonPass(2, 3, 5), "m_season_pass", {"theme", "level", "count"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.event.name, c.name);
    // Comparing whole vectors catches a missing or an extra key as well as a swapped one.
    EXPECT_EQ(Keys(c.event), c.keys);
  }
}

TEST(AnalyticsCatalogueTest, SeasonMissionListsCostumeSlotsByPart) {
  // Worn in the order body, hand, hair: the slots still go hair (1), body (2), hand (3).
  const AnalyticsEvent event = analytics_catalogue::SeasonMission(
      2, 3, 4, 1, {{2, 205, 3, 7}, {3, 301, 1, 1}, {1, 110, 4, 2}});
  const std::vector<std::string> expected = {"theme",
                                             "level",
                                             "count",
                                             "ability_lv",
                                             "costume_slot_1_idx",
                                             "costume_slot_1_grade",
                                             "costume_slot_1_lv",
                                             "costume_slot_2_idx",
                                             "costume_slot_2_grade",
                                             "costume_slot_2_lv",
                                             "costume_slot_3_idx",
                                             "costume_slot_3_grade",
                                             "costume_slot_3_lv"};
  EXPECT_EQ(Keys(event), expected);
  // Four general keys come first and each slot takes three, so slot 1 starts at index 4 and slot 2
  // at index 7. Costume 110 is given last but has part 1, so it lands in the first slot.
  EXPECT_EQ((*event.args)[4].value, 110);
  EXPECT_EQ((*event.args)[7].value, 205);
}

TEST(AnalyticsCatalogueTest, ChapterAndRegionNamesCarryTheirNumber) {
  EXPECT_EQ(analytics_catalogue::ChapterClear(1)->name, "m_chapter_clear_1_1");
  EXPECT_EQ(analytics_catalogue::ChapterClear(7)->name, "m_chapter_clear_1_7");
  // Chapter 7 still has an event and chapter 8 has none, so callers must check the result before
  // using it.
  EXPECT_FALSE(analytics_catalogue::ChapterClear(8).has_value());
  EXPECT_EQ(analytics_catalogue::RegionClear(3).name, "m_region_clear_3");
  EXPECT_TRUE(analytics_catalogue::RegionClear(3).args->empty());
}

// Digits past the fourth decimal are dropped, not rounded: 1.99999 gives 1.9999 where rounding
// would give 2.0, and 0.00009 gives 0.0.
TEST(AnalyticsCatalogueTest, RevenueIsCutToFourDecimals) {
  const struct {
    double revenue;
    double sent;
  } cases[] = {
      {0.0123456, 0.0123},
      {0.000123456, 0.0001},
      {0.00009, 0.0},
      {1.99999, 1.9999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.revenue);
    const AnalyticsEvent event = analytics_catalogue::AdImpression("Local", "REWARDED", c.revenue);
    const VhParameter& value = (*event.args)[2];
    // Cutting goes through floating-point arithmetic, so the comparison allows for a last-digit
    // difference.
    EXPECT_DOUBLE_EQ(value.dvalue, c.sent);
    // 0.0 is above -1, so even a revenue cut to nothing is sent as a double.
    EXPECT_TRUE(std::holds_alternative<double>(value.ToUsageParameter().value));
    EXPECT_EQ((*event.args)[3].strvalue, "USD");
  }
}

TEST_F(VhAnalyticsPropTest, TargetEventReachesOnlyThatBackEnd) {
  const AnalyticsEvent event = analytics_catalogue::TutorialFinish();
  // Naming one back end must leave the other without any trace of the event, not even one without
  // values.
  prop.TargetEvent(VhAnalyticsProp::Analytics::Usage, IngameEventType::None, event.name,
                   event.args);
  EXPECT_EQ(sink.UsageNames(), std::vector<std::string>{"m_tutorial_finish"});
  EXPECT_TRUE(sink.AttributionEvents().empty());
}

TEST_F(VhAnalyticsPropTest, PurchaseGoesToTheAttributionServiceAlone) {
  // The fields are currency, product, price and order id. The price stays text all the way, and
  // the content type "InApp" and the quantity "1" are added by the dispatcher.
  prop.InAppPurchaseEvent({"KRW", "plumet_package_12_noads", "5900", "order-77"});
  EXPECT_TRUE(sink.UsageEvents().empty());
  EXPECT_EQ(sink.Currency(), "KRW");
  const auto purchases = sink.Purchases();
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0].contentId, "plumet_package_12_noads");
  EXPECT_EQ(purchases[0].contentType, "InApp");
  EXPECT_EQ(purchases[0].currency, "KRW");
  EXPECT_EQ(purchases[0].quantity, "1");
  EXPECT_EQ(purchases[0].orderId, "order-77");
  EXPECT_EQ(purchases[0].revenue, "5900");
}

TEST_F(VhAnalyticsPropTest, RepeatedKeyKeepsTheFirstValueInTheAttributionMap) {
  // The attribution values act as a map, so the later 2 for the same key is dropped and does not
  // overwrite the 1.
  prop.AllEvent(IngameEventType::None, "m_test", VhParameterList{{"idx", 1}, {"idx", 2}});
  const auto values = sink.AttributionEvents().at(0).values.value();
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].second, "1");
}

TEST(VhAnalyticsPropFileTest, EventsLandAsJsonLinesInTheDataFolder) {
  engine::testing::TempFolder folder;
  engine::FakeClock clock(engine::DateTime::kUnixEpochTicks);
  services::JsonLinesAnalyticsSink sink(folder.Path() / "analytics.jsonl", clock);
  VhAnalyticsProp prop(sink);
  // One event sent to both services has to leave an entry for each, which is why both service
  // names are looked for in the same file.
  Send(prop, analytics_catalogue::MachineUpgrade(1, 2, 10));

  const std::string text = engine::testing::ReadText(folder.Path() / "analytics.jsonl");
  EXPECT_NE(text.find("\"service\":\"usage\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"service\":\"attribution\""), std::string::npos) << text;
  EXPECT_NE(text.find("m_machine_upgrade"), std::string::npos) << text;
  // find gives the first position of each key, so this shows that the file keeps the catalogue
  // order, with stage ahead of lv.
  EXPECT_LT(text.find("\"stage\""), text.find("\"lv\"")) << text;
}

}  // namespace
