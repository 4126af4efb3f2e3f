/*
 * Exercises the ProjectUtility functions that pay, refund, log and display rewards, together with
 * a few text, option and stage-time helpers. Small hand-built tables feed a booted game root; a
 * test changes the player data, calls a utility, then runs frames so that popups and flights can
 * progress before the result is read. The fixture installs process-wide state (table source,
 * reward hooks, log level, prefs pointer), and its destructor takes that down again, so a new test
 * should derive from it whenever it touches the root. Offline-earnings arithmetic and digit
 * grouping are also tested without a root.
 */
#include "core/project_utility_rewards.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "engine/device/prefs.h"
#include "engine/log/log.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/all_tables.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/table_builder.h"
#include "masterdata/tables.h"
#include "platform/i_analytics.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/framework/ui_system.h"

namespace {

using game_root_testing::RootBoot;
using Varnholt::testing::AddRows;
using Varnholt::testing::DefineRow;
using Varnholt::testing::TextRow;

constexpr int kStage = 1;
constexpr int kCurrency = static_cast<int>(Config::RewardType::Currency);
constexpr int kCash = static_cast<int>(Config::CurrencyID::Cash);
constexpr float kFrame = 1.0f / 60.0f;
// Booster-time ability: unlocking costs 300, the level-up from level i 50 + 10 x (i - 1).
constexpr int kUnlockCost = 300;
constexpr int kUpgradeCost = 50;
constexpr int kUpgradeCostAdd = 10;
constexpr int kAbilityMaxLevel = 10;

// Both machines share the same increments and upgrade cost, so only the number and the base value
// tell them apart. The expected offline sums are worked out from these base values, 100 and 50.
Varnholt::StageMachineData Machine(int num, int value) {
  Varnholt::StageMachineData row;
  row.stage(kStage);
  row.machine_num(num);
  row.value(engine::BigInteger(value));
  row.value_increment(1100);
  row.upgrade_cost(engine::BigInteger(10));
  row.cost_increment(1100);
  return row;
}

// A row says how many further costumes a merge at this grade consumes. Merge(1, 1, 1, 2) asks for
// two more of grade 1, so the player must own three counting the one merged. Ingredient type 1
// matches the same costume and type 2 any costume of the same parts.
Varnholt::CostumeMergeData Merge(int grade, int type, int ingredientGrade, int count) {
  Varnholt::CostumeMergeData row;
  row.step(grade);
  row.ingredient_costume_type(type);
  row.costume_type_grade(ingredientGrade);
  row.costume_count(count);
  return row;
}

Varnholt::CostumeInfoData Costume(int idx, int parts) {
  Varnholt::CostumeInfoData row;
  row.idx(idx);
  row.parts(parts);
  return row;
}

// Machines 1 (value 100) and 2 (value 50) of stage 1, levels up to 10; hair costumes 1001 and
// 1002, body 2001; the merge rules of grades 1, 2, 3 and 11; the booster-time ability.
std::unique_ptr<Varnholt::Tables> MakeTables() {
  auto tables = std::make_unique<Varnholt::Tables>();
  AddRows<Varnholt::Define>(*tables, {DefineRow("event_machine1_cost_increment_lv1", 1000),
                                      DefineRow("event_machine1_cost_increment_lv10", 1000),
                                      DefineRow("event_machine1_cost_increment_lv25", 1000),
                                      DefineRow("machine_value_doubleup_1", 10)});
  // The level cap belongs to the stage row, so both machines of stage 1 share it.
  Varnholt::StageSetData stage;
  stage.stage(kStage);
  stage.machine_max_lv(10);
  AddRows<Varnholt::StageSet>(*tables, {stage});
  AddRows<Varnholt::StageMachine>(*tables, {Machine(1, 100), Machine(2, 50)});
  // Parts 1 is hair and 2 is body. Two hair costumes are needed to tell a match by costume from a
  // match by parts.
  AddRows<Varnholt::CostumeInfo>(*tables, {Costume(1001, 1), Costume(1002, 1), Costume(2001, 2)});
  // Grades 3 and 11 ask for zero ingredients on purpose: a refusal there cannot come from a
  // shortage, only from the unknown type 7 or from the top grade. Grade 4 has no row, which covers
  // the missing-rule case.
  AddRows<Varnholt::CostumeMerge>(
      *tables, {Merge(1, 1, 1, 2), Merge(2, 2, 2, 2), Merge(3, 7, 3, 0), Merge(11, 1, 11, 0)});
  Varnholt::AbilityInfoData ability;
  ability.idx(ProjectUtility::AbilityBoostTimeIdx);
  ability.unlock_cost(kUnlockCost);
  ability.max_level(kAbilityMaxLevel);
  ability.upgrade_cost(kUpgradeCost);
  ability.upgrade_cost_add(kUpgradeCostAdd);
  AddRows<Varnholt::AbilityInfo>(*tables, {ability});
  // The refund popup test compares its title and message with the first two texts, so they have to
  // change together with it.
  AddRows<Varnholt::Localize>(*tables, {TextRow("str_popup_levelreset_title", "Ability refund"),
                                        TextRow("str_noads_refund_gem", "Your gems are back"),
                                        TextRow("str_confirm", "OK")});
  // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and cannot be
  // used in a function that returns the tables.
  EXPECT_TRUE(tables->BuildLookups().empty());
  return tables;
}

// A booted game root on the small tables: the utilities read them through UiTables, and the
// reward views' HUD catch-up goes to the player data.
class RewardsTest : public ::testing::Test {
 protected:
  // Passing false leaves the flight templates out. They must be dropped before Boot, so that the
  // root starts up without them.
  explicit RewardsTest(bool withFlightTemplates = true) : tables(MakeTables()) {
    engine::SetLogLevel(spdlog::level::err);
    // The root ships the flights; a build without their content is simulated by dropping them.
    if (!withFlightTemplates) {
      boot.runtime.GetAssets().UnregisterTemplate(GoodEffect::kGoodsAddress);
      boot.runtime.GetAssets().UnregisterTemplate(GoodEffect::kPiggyAddress);
    }
    booted = boot.Boot();
    // The lambda looks the tables up through the fixture on every call, so it must not outlive the
    // fixture; the destructor clears it.
    UiTables::SetSource([this] { return tables.get(); });
    // The first hook stays empty. The second lets a reward view bring the displayed currency up to
    // the owned amount, which is what moves HUDCash when a flight lands.
    UiReward::SetHooks({{}, [this](int currency) { User().SyncHUDCurrency(currency); }});
    // Derives the upgrade table from the machine rows for stage 1; false is the expected result.
    // The offline test without a fixture has to make the same call itself.
    const auto* machines = tables->GetTable<Varnholt::StageMachine>();
    EXPECT_FALSE(
        Varnholt::StageMachineExtention::CalculateUpgradeTable(*machines, *tables, kStage, false));
  }
  // The hooks and the table source capture this fixture, and the prefs pointer may refer to a
  // local of a test body that has already ended. All are cleared here, before the members are
  // destroyed, so that the next test starts without them.
  ~RewardsTest() override {
    ProjectUtility::SetDevicePrefs(nullptr);
    UiReward::SetHooks({});
    UiTables::SetSource({});
    engine::SetLogLevel(spdlog::level::info);
  }

  // A constructor cannot hold a fatal assertion, so the boot result is kept in a field and checked
  // here. If the boot failed, the test body does not run.
  void SetUp() override { ASSERT_TRUE(booted); }

  GameRoot& Root() { return boot.Root(); }
  UserDataSystem& User() { return Root().UserData(); }
  // This is the stage of the current mode, the same one GetOfflineValue reads, so tests set up
  // slots here directly.
  StageData& Stage() { return User().CurMode->GetStageData(); }

  void RunSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame; plain truncation could lose one to float error. 0.5
    // s gives 30 frames and 1.5 s gives 90.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      boot.Frame(kFrame);
    }
  }

  // Declared before boot so that it is destroyed after it: the root goes away while the tables
  // still exist.
  std::unique_ptr<Varnholt::Tables> tables;
  RootBoot boot;
  bool booted = false;
};

// ---- offline earnings ----

struct Line {
  // Selects the machine row that supplies the base value; the test also uses it as the slot's key.
  int machine;
  // Number of copies, a plain factor of the earnings; 0 makes the line earn nothing.
  int count;
  // Enters the divisor as 1000 + 100 x time: 5.0 gives 1500 and 5.25 gives 1525.
  float productionTime;
  // A whole-number multiplier: the second line of the two-line case earns 50 x 1 x 2 x 60 x 100 /
  // 1500 = 400.
  int buff;
};

struct OfflineCase {
  const char* what;
  std::vector<Line> lines;
  std::int64_t seconds;
  // Cut to whole hundredths before multiplying, so 1.255 acts as 125 and yields 1000. Without that
  // cut the result would be 1004.
  float staffFactor;
  std::int64_t expected;
};

// The order of truncation is part of the contract. With production time 5.25 the quotient
// 1,200,000 / 1525 is 786.88 and must come out as 786, so moving a division or rounding to nearest
// would change what players are paid.
TEST(OfflineValue, FollowsTheTruncationOrder) {
  auto tables = MakeTables();
  const auto* machines = tables->GetTable<Varnholt::StageMachine>();
  ASSERT_FALSE(
      Varnholt::StageMachineExtention::CalculateUpgradeTable(*machines, *tables, kStage, false));
  const OfflineCase cases[] = {
      {"one line, 60 s: 100 x 2 x 60 x 100 / 1500", {{1, 2, 5.0f, 1}}, 60, 1.0f, 800},
      {"production time 5.25: divisor 1525 truncates", {{1, 2, 5.25f, 1}}, 60, 1.0f, 786},
      {"staff factor 1.255 counts as 125 hundredths", {{1, 2, 5.0f, 1}}, 60, 1.255f, 1000},
      {"empty stage", {}, 60, 1.0f, 0},
      {"two lines summed: 800 + 50 x 2 x 1 x 60 x 100 / 1500",
       {{1, 2, 5.0f, 1}, {2, 1, 5.0f, 2}},
       60,
       1.0f,
       1200},
      {"a line without copies earns nothing", {{1, 2, 5.0f, 1}, {2, 0, 5.0f, 2}}, 60, 1.0f, 800},
      {"no time away", {{1, 2, 5.0f, 1}}, 0, 1.0f, 0},
  };
  for (const OfflineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh stage for each case, so slots of earlier cases cannot add to the sum.
    StageData stage;
    for (const Line& line : c.lines) {
      stage.SlotState.Add(line.machine, std::make_shared<SlotData>(line.machine, line.count, 1,
                                                                   line.productionTime, line.buff));
    }
    EXPECT_EQ(ProjectUtility::OfflineValueOf(stage, *machines, c.seconds, c.staffFactor),
              engine::BigInteger(c.expected));
  }
}

TEST_F(RewardsTest, OfflineValueReadsTheCurrentStageWithTheStaffBuff) {
  // Removes whatever slots the booted stage holds, so that the single slot added next accounts for
  // the whole result. It is the first case of the table test, hence the same 800.
  Stage().SlotState.Clear();
  Stage().SlotState.Add(1, std::make_shared<SlotData>(1, 2, 1, 5.0f, 1));
  // No buffs yet: the staff factor is 1.
  EXPECT_EQ(ProjectUtility::GetOfflineValue(60), engine::BigInteger(800));
  // A day away earns 1440 times as much: the result is not capped here.
  EXPECT_EQ(ProjectUtility::GetOfflineValue(86'400), engine::BigInteger(1'152'000));
}

// ---- costume merge ----

struct OwnedCostume {
  int costumeIdx;
  int grade;
};

struct MergeCase {
  const char* what;
  std::vector<OwnedCostume> owned;
  int grade;
  // The costume being merged. It is itself among the owned ones and does not count as its own
  // ingredient.
  int costumeIdx;
  bool expected;
};

// Covers both matching rules and each reason to refuse. For example, merging 1001 at grade 2 with
// 1002 and 2001 owned finds just one other hair costume where two are needed, because 2001 is a
// body part.
TEST_F(RewardsTest, MergeNeedsEnoughMatchingCostumesBesidesTheOneMerged) {
  const MergeCase cases[] = {
      {"same costume: three of grade 1 for a count of 2",
       {{1001, 1}, {1001, 1}, {1001, 1}},
       1,
       1001,
       true},
      {"same costume: two are not enough", {{1001, 1}, {1001, 1}}, 1, 1001, false},
      {"same costume: another hair does not count",
       {{1001, 1}, {1001, 1}, {1002, 1}},
       1,
       1001,
       false},
      {"same costume: another grade does not count",
       {{1001, 1}, {1001, 1}, {1001, 2}},
       1,
       1001,
       false},
      {"by parts: three hair costumes of grade 2",
       {{1001, 2}, {1002, 2}, {1001, 2}},
       2,
       1002,
       true},
      {"by parts: the body costume is another part",
       {{1001, 2}, {1002, 2}, {2001, 2}},
       2,
       1001,
       false},
      {"the top grade never merges", {{1001, 11}, {1001, 11}, {1001, 11}}, 11, 1001, false},
      {"an unknown ingredient type", {{1001, 3}, {1001, 3}, {1001, 3}}, 3, 1001, false},
      {"no merge rule for the grade", {{1001, 4}, {1001, 4}, {1001, 4}}, 4, 1001, false},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The player data outlives a case, so costumes of the previous one have to go first. The ids
    // restart at 1 and stay distinct within a case, even for equal costumes.
    User().CostumeData.Clear();
    int id = 1;
    for (const OwnedCostume& owned : c.owned) {
      User().CostumeData.Add(std::make_shared<CostumeData>(id++, owned.costumeIdx, owned.grade, 1));
    }
    EXPECT_EQ(ProjectUtility::isEnableMerge(c.grade, c.costumeIdx), c.expected);
  }
}

// ---- gem-spend analytics ----

class RecordingBackEnd final : public IAnalytics {
 public:
  struct Sent {
    std::string name;
    AnalyticsArgs args;
  };
  // Keeps the name and arguments of each event in call order and drops the event type, which these
  // tests do not compare.
  void Event(IngameEventType, const std::string& eventName, const AnalyticsArgs& args) override {
    sent.push_back({eventName, args});
  }
  void InAppPurchaseEvent(const InAppPurchaseArgs&) override {}
  std::vector<Sent> sent;
};

TEST_F(RewardsTest, GemSpendLogCarriesStageAmountUseAndMission) {
  auto backEnd = std::make_unique<RecordingBackEnd>();
  // Taken before the pointer is moved away. The object itself stays where it is, now owned by the
  // analytics property, so the reference remains valid while that property is installed.
  RecordingBackEnd& recorded = *backEnd;
  std::vector<std::unique_ptr<IAnalytics>> backEnds;
  backEnds.push_back(std::move(backEnd));
  Root().PluginSystem().AnalyticsProp = std::make_unique<VhAnalyticsProp>(std::move(backEnds));
  // Stage 3 and mission 4 are the values expected under "lv" and "mission". Main play sends -1 as
  // the mission even though an order is set.
  Stage().StageIdx = 3;
  User().userEventData.MissionOrderProperty.Set(4);

  struct Case {
    const char* what;
    GameType type;
    VhAnalyticsProp::LogCostCashType use;
    int gems;
    std::int64_t mission;
  };
  const Case cases[] = {
      {"main play has no mission", GameType::Main, VhAnalyticsProp::LogCostCashType::OpenSuitcase_2,
       120, -1},
      {"event play sends the mission order", GameType::Event,
       VhAnalyticsProp::LogCostCashType::Shop_BoostTokenX5, 45, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorded.sent.clear();
    Root().CurGameType = c.type;
    ProjectUtility::ConsumeCashLog(c.gems, static_cast<int>(c.use));
    ASSERT_EQ(recorded.sent.size(), 1u);
    EXPECT_EQ(recorded.sent[0].name, "m_use_gem");
    ASSERT_TRUE(recorded.sent[0].args.has_value());
    const VhParameterList& params = *recorded.sent[0].args;
    // Fatal on purpose: the loop below indexes the four expected pairs by the size of the received
    // list. The order of the parameters is checked as well as their values.
    ASSERT_EQ(params.size(), 4u);
    const std::pair<std::string, std::int64_t> expected[] = {{"lv", 3},
                                                             {"usegem", c.gems},
                                                             {"usetype", static_cast<int>(c.use)},
                                                             {"mission", c.mission}};
    for (std::size_t i = 0; i < params.size(); ++i) {
      EXPECT_EQ(params[i].key, expected[i].first);
      EXPECT_EQ(params[i].value, expected[i].second) << params[i].key;
    }
  }
  Root().CurGameType = GameType::Main;
}

// ---- No-Ads ----

class NoAdsTest : public RewardsTest {
 protected:
  void OwnBoosterTime(int level) {
    auto ability = std::make_shared<AbilityData>();
    ability->Idx = ProjectUtility::AbilityBoostTimeIdx;
    ability->Level = level;
    ability->Create();
    User().AbilityData.Add(ability);
  }
  // Returns null when the ability is not owned; otherwise the pointer is valid only while the
  // player data keeps the record. Callers own the ability first.
  AbilityData* BoosterTime() {
    for (const auto& owned : User().AbilityData) {
      if (owned->Idx == ProjectUtility::AbilityBoostTimeIdx) {
        return owned.get();
      }
    }
    return nullptr;
  }
  // Reads the count in memory, unlike SavedGuard, which reads the file. A count of 1 means the
  // refund has been used up.
  int Guard() {
    return User().GetRecordCount(Config::RecordCountKeys::PurchaseNoAdsRefundAbility7);
  }
  // A popup object may exist while closed, so that counts as no popup.
  PopupMessage* OpenRefundPopup() {
    PopupMessage* popup = Root().UISystem().GetUI<PopupMessage>();
    return popup != nullptr && popup->IsOpen() ? popup : nullptr;
  }
  // The guard as a fresh start reads it from the save file.
  int SavedGuard() {
    // A second instance on the same folder sees only what was written to disk. Callers run a
    // second of frames first so that the save can be written.
    UserDataSystem reloaded;
    reloaded.SetDataFolder(boot.data.Path());
    reloaded.Load();
    return reloaded.GetRecordCount(Config::RecordCountKeys::PurchaseNoAdsRefundAbility7);
  }
};

TEST_F(NoAdsTest, RefundPaysTheSpentGemsOnceAndShowsThemOnce) {
  struct Case {
    int level;
    int refund;
  };
  // Level 1 cost only the unlock; level 3 also the level-ups from 1 (50) and from 2 (60).
  const Case cases[] = {{1, kUnlockCost}, {3, kUnlockCost + 50 + 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Clears the guard between cases; otherwise the second case would be treated as already
    // refunded and pay nothing.
    User().RecordCount.Remove(UserDataSystem::RecordCountKeyText(
        Config::RecordCountKeys::PurchaseNoAdsRefundAbility7, std::nullopt));
    User().AbilityData.Clear();
    OwnBoosterTime(c.level);
    const int gems = User().Cash.Value();

    ProjectUtility::SetNoAds();
    EXPECT_TRUE(Root().ShopSystem().NoAds);
    EXPECT_EQ(User().Cash.Value(), gems + c.refund);
    // The refund has no flight to wait for, so the displayed gems follow at once. The ability also
    // goes straight to its maximum level.
    EXPECT_EQ(User().HUDCash.Value(), gems + c.refund);
    EXPECT_EQ(BoosterTime()->Level, kAbilityMaxLevel);
    RunSeconds(0.5f);
    PopupMessage* popup = OpenRefundPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->textTitle->String(), "Ability refund");
    EXPECT_EQ(popup->textMessage->String(), "Your gems are back");
    EXPECT_EQ(popup->itemCount->String(), std::to_string(c.refund));
    popup->OnClickYes();
    RunSeconds(1.0f);
    // The popup has to be closed before the second grant, or the later check could not tell a
    // leftover popup from a new one.
    ASSERT_EQ(OpenRefundPopup(), nullptr);

    // The second grant (a restore, another purchase) pays nothing and shows nothing.
    ProjectUtility::SetNoAds();
    RunSeconds(0.5f);
    EXPECT_EQ(User().Cash.Value(), gems + c.refund);
    EXPECT_EQ(OpenRefundPopup(), nullptr);
    EXPECT_EQ(Guard(), 1);
  }
  RunSeconds(1.0f);
  EXPECT_EQ(SavedGuard(), 1);
}

TEST_F(NoAdsTest, WithoutTheAbilityTheRefundIsGoneForGoodAndTheGuardIsSaved) {
  const int gems = User().Cash.Value();
  // Calls the refund step alone, without the rest of SetNoAds. The guard is set even though there
  // was nothing to pay, which is why the ability bought later stays at level 4 and earns no
  // refund.
  ProjectUtility::PurchaseNoAdsRefundAbility7();
  RunSeconds(1.0f);
  EXPECT_EQ(User().Cash.Value(), gems);
  EXPECT_EQ(OpenRefundPopup(), nullptr);
  EXPECT_EQ(SavedGuard(), 1);

  // Buying the ability later does not bring the refund back.
  OwnBoosterTime(4);
  ProjectUtility::SetNoAds();
  RunSeconds(0.5f);
  EXPECT_EQ(User().Cash.Value(), gems);
  EXPECT_EQ(BoosterTime()->Level, 4);
}

// The end lies a thousand years ahead with the same month and day. No frames run between the grant
// and the reading of the time, so both refer to the same date.
TEST_F(NoAdsTest, TheBoostNeverEnds) {
  ProjectUtility::SetNoAds();
  const engine::CivilDateTime now = ::TimeSystem::GetCurTime().ToCivil();
  const engine::CivilDateTime end = User().BoostEndTime.ToCivil();
  EXPECT_EQ(end.year, now.year + 1000);
  EXPECT_EQ(end.month, now.month);
  EXPECT_EQ(end.day, now.day);
}

// ---- options, texts, stage time ----

TEST_F(RewardsTest, SlowGraphicsHalvesTheFrameRateAndIsStored) {
  ProjectUtility::SlowGraphic(true);
  EXPECT_TRUE(User().SlowGraphic);
  EXPECT_EQ(boot.runtime.TargetFrameRate(), 30);
  ProjectUtility::SlowGraphic(false);
  EXPECT_FALSE(User().SlowGraphic);
  EXPECT_EQ(boot.runtime.TargetFrameRate(), 60);
}

// The sign does not count as a digit, so -1234 has one comma. The smallest 64-bit value has no
// positive counterpart in the type, so an implementation that simply negates its input would
// overflow on it.
TEST(ThousandCommaText, GroupsDigitsByThree) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {1234567, "1,234,567"},
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {-1234, "-1,234"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(ProjectUtility::GetThousandCommaText(value), text) << value;
  }
}

TEST_F(RewardsTest, StageTimeIsZeroUnlessTheStoredStartIsReadable) {
  // Lives on the stack while the utility keeps only a pointer to it; the fixture's destructor
  // resets that pointer.
  engine::Prefs prefs(boot.data.Path() / engine::Prefs::kFileName);
  ProjectUtility::SetDevicePrefs(&prefs);
  const std::string key(ProjectUtility::SAVE_STAGE_CLEAR_TIME_KEY);
  EXPECT_EQ(ProjectUtility::GetDiffTimeByStageStartTime(), 0) << "missing";

  const std::int64_t start = ::TimeSystem::GetCurTime().Ticks();
  // Partly numeric text must not be read as a shorter number: "12x" and " 12" give 0, as does a
  // negative start. The last entry has twenty digits and does not fit in 64 bits.
  for (const char* damaged : {"", "soon", "12x", " 12", "-5", "99999999999999999999"}) {
    prefs.SetString(key, damaged);
    EXPECT_EQ(ProjectUtility::GetDiffTimeByStageStartTime(), 0) << '"' << damaged << '"';
  }
  prefs.SetInt(key, 5);
  EXPECT_EQ(ProjectUtility::GetDiffTimeByStageStartTime(), 0) << "stored as a number";

  // The start is stored as decimal text of clock ticks. The test clock has not moved since it was
  // read, so the difference is exactly what is advanced below.
  prefs.SetString(key, std::to_string(start));
  boot.clock.AdvanceSeconds(95);
  EXPECT_EQ(ProjectUtility::GetDiffTimeByStageStartTime(), 95);
  // Whole seconds only.
  boot.clock.AdvanceNanos(999'000'000);
  EXPECT_EQ(ProjectUtility::GetDiffTimeByStageStartTime(), 95);
}

// ---- reward flight ----

// Long enough for any flight to land (2.3 s without a title) and be released.
constexpr float kFlightSeconds = 4.0f;

// Separates the two balances: the owned gems change when the flight is launched, the displayed
// ones when it lands. With the reward flag off the same flight is shown, but no gems are added.
TEST_F(RewardsTest, GrantedFlightPaysAtOnceAndShowsTheGemsWhenItLands) {
  struct Case {
    const char* what;
    bool reward;
    int granted;
  };
  const Case cases[] = {{"granting", true, 25}, {"already granted elsewhere", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the case with both balances equal, so that a difference seen in flight comes from
    // this grant.
    User().SyncHUDCurrency(kCash);
    const int gems = User().Cash.Value();
    int ended = 0;
    ProjectUtility::PlayGoodsEffect(
        {100.0f, 200.0f, 0.0f}, kCurrency, kCash, engine::BigInteger(25), false,
        [&ended] { ++ended; }, 0.0f, "", false, c.reward, false);
    EXPECT_EQ(User().Cash.Value(), gems + c.granted);
    EXPECT_EQ(User().HUDCash.Value(), gems) << "the counter waits for the icon";

    // At 1.5 s the icon is still on its way, so neither the counter nor the callback may have
    // moved.
    RunSeconds(1.5f);
    EXPECT_EQ(User().HUDCash.Value(), gems);
    EXPECT_EQ(ended, 0);
    std::vector<GoodEffect*> flights =
        Root().UISystem().UIRootT()->GetComponentsInChildren<GoodEffect>();
    EXPECT_EQ(flights.size(), 1u) << "the icon flies under the UI root";

    // Also keeps the cases apart: the callback refers to a local of this iteration, and the next
    // case expects exactly one flight under the root.
    RunSeconds(kFlightSeconds);
    EXPECT_EQ(User().HUDCash.Value(), gems + c.granted);
    EXPECT_EQ(ended, 1);
  }
}

TEST_F(RewardsTest, CentreStartIsTheMiddleOfThePlayModesCamera) {
  engine::SceneObject& modeObject = boot.runtime.CreateObject("Mode");
  InGameMode& mode = modeObject.AddComponent<InGameMode>();
  mode.CamPixelWidth = 720.0f;
  mode.CamPixelHeight = 1280.0f;
  Root().InGameSystem().RegisteInGame(&mode);

  // The last argument asks for a centred start, so the position (5, 5) is ignored and the flight
  // begins at half of 720 x 1280, that is (360, 640).
  ProjectUtility::PlayGoodsEffect({5.0f, 5.0f, 0.0f}, kCurrency, kCash, engine::BigInteger(2),
                                  true);
  boot.Frame(kFrame);
  boot.Frame(kFrame);
  std::vector<GoodEffect*> flights =
      Root().UISystem().UIRootT()->GetComponentsInChildren<GoodEffect>();
  ASSERT_EQ(flights.size(), 1u);
  EXPECT_NEAR(flights[0]->Owner().Position().x, 360.0f, 0.01f);
  EXPECT_NEAR(flights[0]->Owner().Position().y, 640.0f, 0.01f);
  // Lets the flight land before the fixture is torn down.
  RunSeconds(kFlightSeconds);
}

TEST_F(RewardsTest, EveryFlightKindLandsAndEndsOnce) {
  struct Case {
    const char* what;
    // Starts one kind of flight and hands it the end callback, so the loop can check them all
    // alike despite their different parameters.
    std::function<void(std::function<void()>)> fly;
  };
  const engine::Vec3 start{300.0f, 300.0f, 0.0f};
  const engine::Vec3 end{50.0f, 1200.0f, 0.0f};
  const Case cases[] = {
      {"goods",
       [&](std::function<void()> onEnd) {
         ProjectUtility::GoodsGetEffect(start, start, end, kCurrency, kCash, engine::BigInteger(3),
                                        std::move(onEnd), 0.0f, "", false, true, "Show");
       }},
      {"piggy bank",
       [&](std::function<void()> onEnd) {
         ProjectUtility::PiggyGetEffect(start, start, end, kCurrency, kCash, engine::BigInteger(3),
                                        std::move(onEnd), 0.0f, "", false, false, "Show_PiggyBank");
       }},
      {"package", [&](std::function<void()> onEnd) {
         ProjectUtility::PackageGetEffect(end, 1, std::move(onEnd));
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int gems = User().Cash.Value();
    int ended = 0;
    c.fly([&ended] { ++ended; });
    RunSeconds(1.5f);
    EXPECT_EQ(ended, 0);
    RunSeconds(kFlightSeconds);
    EXPECT_EQ(ended, 1);
    // These functions only animate, even the goods flight given an amount of 3. Paying is up to
    // the caller, as PlayGoodsEffect does.
    EXPECT_EQ(User().Cash.Value(), gems) << "a flight alone grants nothing";
    EXPECT_TRUE(Root().UISystem().UIRootT()->GetComponentsInChildren<GoodEffect>().empty());
  }
}

class RewardsWithoutFlightTest : public RewardsTest {
 protected:
  RewardsWithoutFlightTest() : RewardsTest(false) {}
};

// The grant must not depend on the animation. The end callback does not run when no flight can be
// made, so code that waits for it would wait forever.
TEST_F(RewardsWithoutFlightTest, MissingFlightStillGrantsButNeverEnds) {
  const int gems = User().Cash.Value();
  int ended = 0;
  ProjectUtility::PlayGoodsEffect(
      {}, kCurrency, kCash, engine::BigInteger(7), true, [&ended] { ++ended; }, 0.0f, "", false,
      true, false);
  EXPECT_EQ(User().Cash.Value(), gems + 7);
  RunSeconds(kFlightSeconds);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(Root().UISystem().UIRootT()->GetComponentsInChildren<GoodEffect>().empty());
}

}  // namespace
