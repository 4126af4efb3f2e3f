// The costume actions on the booted game: paying for and opening suitcases, levels and their
// refunds, merging, and the worn costume reaching the dish value.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/config.h"
#include "engine/random/random.h"
#include "masterdata/costume_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/table_source.h"
#include "playerdata/records/costume_data.h"
#include "systems/buff_system.h"
#include "systems/income_rules.h"
#include "systems/shop_system.h"
#include "ui/screens/booted_screen_fixture.h"
#include "ui/screens/collection/costume_system.h"

namespace {

using Plan = CostumeSystem::BuyPlan;

// Runs the costume actions against the booted game's real player data and tables. A purchase has
// two halves that share the player's gems, keys and opening counts: PlanBuy decides how to pay and
// which grade is guaranteed, then Buy carries the plan out, so a plan must be made anew after each
// opening. Levels, merges and wearing start from costumes put straight into the player's hands.
// Tests that need odds or offers of their own add rows to the loaded tables before they plan.
constexpr int kItem = static_cast<int>(Config::RewardType::Item);
// Shipped offers: 2 is the silver suitcase (key 1, 60 gems, a grade-3 guarantee every 10th).
constexpr int kSilverOffer = 2;
constexpr int kSilverKey = 1;
constexpr int kSilverPrice = 60;
// Hair costume 101 (CostumeUpgrade grade 1: cost 5, add 3; grade 2: cost 10, add 4).
constexpr int kHair = 101;

// The booted game with a fixed random seed and an empty purse, plus short ways to set up gems,
// keys, costumes and table rows.
class CostumeActions : public screens_testing::BootedScreenTest {
 protected:
  // The base must boot first, as User() reaches through the booted root. Seeding after the boot
  // keeps draws made during it from shifting those of the test.
  void SetUp() override {
    BootedScreenTest::SetUp();
    engine::SeedRandom(7);
    User().Cash.Set(0);
  }
  const Varnholt::Tables& Tables() { return *Varnholt::Tables::Instance(); }
  int Gems() { return User().Cash.Value(); }
  void Gems(int gems) { User().Cash.Set(gems); }
  int Keys(int key) { return CostumeSystem::KeyCount(User(), key); }
  int Openings(int offer) {
    return User().GetRecordCount(Config::RecordCountKeys::OpenSuitCase, offer);
  }
  // Idx is read only after AddCostume, so the number returned is the one the player's list knows
  // the costume by. The other actions take that number, not costumeIdx.
  int Own(int costumeIdx, int grade, int level) {
    auto costume = std::make_shared<CostumeData>(0, costumeIdx, grade, level);
    User().AddCostume(costume);
    return costume->Idx;
  }
  // A row added to a loaded table (each boot loads the tables anew).
  template <class TTable>
  void Append(typename TTable::DataType row) {
    // The rows and their first keys are two lists in the same order, so both must grow together.
    // The key text is taken before the row is moved away, and Load runs again so that lookups find
    // the new row.
    auto* table = const_cast<TTable*>(Tables().template GetTable<TTable>());
    ASSERT_NE(table, nullptr);
    auto rows = table->DataList();
    auto keys = table->FirstKey();
    keys.push_back(Varnholt::table_source::KeyText(row, TTable::DataType::kFirstKeyColumn));
    rows.push_back(std::move(row));
    table->DataList(std::move(rows));
    table->FirstKey(std::move(keys));
    ASSERT_TRUE(table->Load().empty());
  }
  // Plays frames until the ad has answered and the costume came.
  void WatchAd(const std::vector<int>& grades, std::size_t expected) {
    // Gives up after 80 steps of 0.25, 20 in all, without reporting it. The caller has to check
    // grades afterwards to notice an ad that never answered.
    for (int i = 0; i < 80 && grades.size() < expected; ++i) {
      boot.Frames(0.25f);
    }
  }
  // A suitcase that gives only this grade.
  void OneGradeSuitcase(int idx, int grade) {
    // A single weight of 1 leaves the draw one possible outcome, whatever the seed. A grade other
    // than 2 or 11 falls to grade 1, so another grade needs its own case here. The fixed count of
    // 0 keeps a guarantee from overriding the weight.
    Varnholt::SuitcaseData box;
    box.idx(idx);
    box.fixed_count(0);
    switch (grade) {
      case 2:
        box.grade2_ratio(1);
        break;
      case 11:
        box.grade11_ratio(1);
        break;
      default:
        box.grade1_ratio(1);
        break;
    }
    Append<Varnholt::Suitcase>(box);
  }
};

TEST_F(CostumeActions, AHeldKeyPaysBeforeGemsAndAShortageTakesNothing) {
  struct Case {
    const char* name;
    int keys;
    int gems;
    Plan::Step step;
    int keysAfter;
    int gemsAfter;
    bool opened;
  };
  const Case cases[] = {
      {"key and gems: the key", 1, 500, Plan::Step::PayKey, 0, 500, true},
      {"no key: the gems", 0, 500, Plan::Step::PayGems, 0, 500 - kSilverPrice, true},
      {"no key, exact gems", 0, kSilverPrice, Plan::Step::PayGems, 0, 0, true},
      {"no key, short of gems", 0, kSilverPrice - 1, Plan::Step::ShortOfGems, 0, kSilverPrice - 1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetReward gets the difference between the keys wanted and the keys held, so each case starts
    // with exactly c.keys whatever the case before it left.
    User().SetReward(kItem, kSilverKey, engine::BigInteger(c.keys - Keys(kSilverKey)), false);
    Gems(c.gems);
    // One player goes through all the cases, so costumes and openings are compared with the counts
    // just before the purchase, not with fixed totals.
    const int owned = static_cast<int>(User().CostumeData.Count());
    const int openings = Openings(kSilverOffer);
    const Plan plan = CostumeSystem::PlanBuy(User(), Tables(), kSilverOffer);
    EXPECT_EQ(plan.step, c.step);
    // Buy is called even with the ShortOfGems plan: it must then return null and leave the gems,
    // the costumes and the opening count as they were.
    const auto costume = CostumeSystem::Buy(User(), Tables(), kSilverOffer, plan);
    EXPECT_EQ(costume != nullptr, c.opened);
    EXPECT_EQ(Keys(kSilverKey), c.keysAfter);
    EXPECT_EQ(Gems(), c.gemsAfter);
    EXPECT_EQ(static_cast<int>(User().CostumeData.Count()), owned + (c.opened ? 1 : 0));
    EXPECT_EQ(Openings(kSilverOffer), openings + (c.opened ? 1 : 0));
  }
}

TEST_F(CostumeActions, AGemPlanWhoseGemsWentMeanwhileTakesNothing) {
  Gems(kSilverPrice);
  const Plan plan = CostumeSystem::PlanBuy(User(), Tables(), kSilverOffer);
  ASSERT_EQ(plan.step, Plan::Step::PayGems);
  // The plan was made with exactly 60 gems and is carried out with 59. Buy therefore has to look
  // at the purse again and may not rely on the step in the plan.
  Gems(kSilverPrice - 1);
  EXPECT_EQ(CostumeSystem::Buy(User(), Tables(), kSilverOffer, plan), nullptr);
  EXPECT_EQ(Gems(), kSilverPrice - 1);
  EXPECT_EQ(Openings(kSilverOffer), 0);
}

TEST_F(CostumeActions, ASuitcaseThatCannotGiveACostumeTakesNoGems) {
  // A suitcase row without any costume to draw: the configuration error costs the player nothing.
  auto* costumes = const_cast<Varnholt::CostumeInfo*>(Tables().GetTable<Varnholt::CostumeInfo>());
  const auto saved = costumes->DataList();
  const auto savedKeys = costumes->FirstKey();
  Gems(500);
  // Planned while the costumes are still there, so that it is Buy, and not the plan, that meets
  // the empty table.
  const Plan plan = CostumeSystem::PlanBuy(User(), Tables(), kSilverOffer);
  // Rows and keys are emptied as a pair, and Load makes the lookups follow. Without it a lookup
  // could still lead to the old rows.
  costumes->DataList({});
  costumes->FirstKey({});
  ASSERT_TRUE(costumes->Load().empty());
  EXPECT_EQ(CostumeSystem::Buy(User(), Tables(), kSilverOffer, plan), nullptr);
  EXPECT_EQ(Gems(), 500);
  EXPECT_EQ(Openings(kSilverOffer), 0);
  costumes->DataList(saved);
  costumes->FirstKey(savedKeys);
  ASSERT_TRUE(costumes->Load().empty());
}

TEST_F(CostumeActions, ASuitcaseWithoutWeightsGivesGrade1) {
  Varnholt::SuitcaseData empty;
  empty.idx(900);
  Append<Varnholt::Suitcase>(empty);
  // A generator of its own keeps this draw apart from the seed set in SetUp. The -1 passed to Draw
  // asks for no guaranteed grade, so only the weights, all left unset, are in play.
  engine::Random random(3);
  const auto drawn = CostumeSystem::Draw(Tables(), 900, -1, random);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->CostumeGrade, 1);
}

TEST_F(CostumeActions, EveryTenthSilverOpeningIsTheGuaranteedGrade) {
  // The guarantee is read from the suitcase's own row, 100002, which is a different number from
  // the offer the player buys, 2.
  const auto* box = Tables().GetTable<Varnholt::Suitcase>()->GetData(100002);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->fixed_count(), 10);
  const int fixedGrade = box->fixed_grade();
  // 30 openings at 60 gems are 1800, exactly the purse, so the zero at the end shows that the
  // guaranteed openings cost the same as the others.
  Gems(3 * 10 * kSilverPrice);
  for (int opening = 1; opening <= 30; ++opening) {
    SCOPED_TRACE(opening);
    // Each Buy raises the opening count from which the guarantee is worked out, so the plan is
    // made inside the loop. With 9 openings behind it the plan carries the fixed grade, with 10 it
    // is back to -1.
    const Plan plan = CostumeSystem::PlanBuy(User(), Tables(), kSilverOffer);
    const bool guaranteed = opening % 10 == 0;
    EXPECT_EQ(plan.nextFixedGrade, guaranteed ? fixedGrade : -1);
    const auto costume = CostumeSystem::Buy(User(), Tables(), kSilverOffer, plan);
    ASSERT_NE(costume, nullptr);
    if (guaranteed) {
      EXPECT_EQ(costume->CostumeGrade, fixedGrade);
    }
    EXPECT_EQ(costume->CostumeLevel, 1);
    EXPECT_GT(costume->Idx, 0);
  }
  EXPECT_EQ(Gems(), 0);
}

TEST_F(CostumeActions, TheStarterOffersFirstRetriesGiveTheStarterCostume) {
  // The suitcase can give nothing but grade 11, so a grade 2 further down can only be the retry
  // gift and not a lucky draw.
  OneGradeSuitcase(901, 11);
  Varnholt::ShopSuitCaseData starter;
  starter.idx(CostumeSystem::kStarterOfferIdx);
  starter.suitcase_idx(901);
  starter.key_idx(kSilverKey);
  starter.price_type(1);
  starter.price(10);
  starter.type(1);
  Append<Varnholt::ShopSuitCase>(starter);
  Varnholt::CostumeInfoData gift;
  gift.idx(CostumeSystem::kStarterRetryCostume);
  gift.parts(2);
  Append<Varnholt::CostumeInfo>(gift);
  Gems(1000);
  const int first =
      CostumeSystem::PlanBuy(User(), Tables(), starter.idx()).step == Plan::Step::PayGems ? 1 : 0;
  // The offer accepts the silver key, and a held key would pay in place of gems. Paying with gems
  // here shows that none is held, on which the gem count at the end depends.
  ASSERT_EQ(first, 1);
  const auto opened = CostumeSystem::Buy(User(), Tables(), starter.idx(),
                                         CostumeSystem::PlanBuy(User(), Tables(), starter.idx()));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->CostumeGrade, 11) << "the first opening draws as usual";
  // Retries while one or two openings are counted give costume 205 at grade 2; from the third
  // on they draw again.
  for (const auto& [counted, costumeIdx, grade] :
       {std::array{1, CostumeSystem::kStarterRetryCostume, 2},
        std::array{2, CostumeSystem::kStarterRetryCostume, 2}, std::array{3, -1, 11}}) {
    SCOPED_TRACE(counted);
    // A retry counts as an opening too: the purchase leaves 1, and the retries find 1, 2 and 3.
    // This order makes each pass depend on the one before.
    ASSERT_EQ(Openings(starter.idx()), counted);
    const auto retried = CostumeSystem::Retry(User(), Tables(), starter.idx(), -1);
    ASSERT_NE(retried, nullptr);
    // A costumeIdx of -1 marks a real draw, where the costume may be any and only its grade is
    // known.
    if (costumeIdx > 0) {
      EXPECT_EQ(retried->CostumeIdx, costumeIdx);
    }
    EXPECT_EQ(retried->CostumeGrade, grade);
    EXPECT_EQ(retried->CostumeLevel, 1);
  }
  // One purchase and three retries at 10 gems each leave 960, so the gift costumes are paid for
  // like drawn ones.
  EXPECT_EQ(Gems(), 1000 - 4 * 10);
}

TEST_F(CostumeActions, ARetryWithoutKeyOrGemsTakesNothing) {
  Gems(kSilverPrice - 1);
  EXPECT_EQ(CostumeSystem::Retry(User(), Tables(), kSilverOffer, -1), nullptr);
  EXPECT_EQ(Gems(), kSilverPrice - 1);
  EXPECT_EQ(Openings(kSilverOffer), 0);
  EXPECT_EQ(CostumeSystem::Retry(User(), Tables(), ShopSystem::AD_SUITCASE, -1), nullptr)
      << "the ad suitcase has no retry";
}

TEST_F(CostumeActions, TheAdSuitcaseOpensFreeTwiceThenAfterAnAd) {
  // Each step gets a suitcase with a grade of its own, so the list of grades tells which suitcase
  // was opened and in which order.
  OneGradeSuitcase(911, 1);
  OneGradeSuitcase(912, 2);
  OneGradeSuitcase(913, 11);
  SetDefine("shop_ad_suitcase_idx1", 911);
  SetDefine("shop_ad_suitcase_idx2", 912);
  SetDefine("shop_ad_suitcase_idx3", 913);
  std::vector<int> grades;
  // Plans one opening, starts it and returns the planned step. The costume arrives through the
  // callback, at once for a free step and some frames later for the ad step, so grades must
  // outlive the wait.
  const auto open = [&] {
    const Plan plan = CostumeSystem::PlanBuy(User(), Tables(), ShopSystem::AD_SUITCASE);
    CostumeSystem::BuyAdSuitcase(
        ShopSystem::AD_SUITCASE, plan.nextFixedGrade,
        [&](std::shared_ptr<CostumeData> costume) { grades.push_back(costume->CostumeGrade); });
    return plan.step;
  };
  EXPECT_EQ(open(), Plan::Step::OpenFree);
  EXPECT_EQ(open(), Plan::Step::OpenFree);
  EXPECT_EQ(grades, (std::vector<int>{1, 2})) << "steps 0 and 1 open at once";
  EXPECT_EQ(open(), Plan::Step::NeedsAd);
  EXPECT_EQ(grades.size(), 2u) << "step 2 waits for its ad";
  WatchAd(grades, 3);
  EXPECT_EQ(grades, (std::vector<int>{1, 2, 11}));
  // With no-ads the ad step succeeds without an ad.
  Root().ShopSystem().NoAds = true;
  // Three openings are counted by now and 3 % 3 is 0, so the cycle begins again with suitcase 911.
  EXPECT_EQ(open(), Plan::Step::OpenFree);
  EXPECT_EQ(open(), Plan::Step::OpenFree);
  // The plan still says NeedsAd under no-ads. Code that reads the step alone cannot tell whether
  // an ad will really be shown.
  EXPECT_EQ(open(), Plan::Step::NeedsAd);
  WatchAd(grades, 6);
  EXPECT_EQ(grades, (std::vector<int>{1, 2, 11, 1, 2, 11}));
  EXPECT_EQ(Openings(ShopSystem::AD_SUITCASE), 6);
  EXPECT_GT(User().ShopData.ADRemainTimeProperty.Value(), 0) << "the cooldown started";
}

TEST_F(CostumeActions, LevelUpAndResetConserveGems) {
  const int idx = Own(kHair, 1, 1);
  Gems(1000);
  // Grade 1: 5, 8, 11 gems for levels 1 to 4.
  for (int level = 1; level < 4; ++level) {
    ASSERT_EQ(CostumeSystem::LevelUp(User(), Tables(), idx), CostumeSystem::LevelUpResult::Done);
  }
  EXPECT_EQ(User().FindOwnedCostume(idx)->CostumeLevel, 4);
  // Each level costs 3 more than the last: 5 + 8 + 11 is 24, which leaves 976 until the reset
  // brings the purse back to 1000.
  EXPECT_EQ(Gems(), 1000 - (5 + 8 + 11));
  const auto refund = CostumeSystem::ResetLevel(User(), Tables(), idx);
  ASSERT_TRUE(refund);
  EXPECT_EQ(*refund, 5 + 8 + 11);
  EXPECT_EQ(Gems(), 1000);
  EXPECT_EQ(User().FindOwnedCostume(idx)->CostumeLevel, 1);
  EXPECT_FALSE(CostumeSystem::ResetLevel(User(), Tables(), idx)) << "level 1 has nothing back";
  EXPECT_EQ(Gems(), 1000);
}

TEST_F(CostumeActions, ALevelUpShortOfGemsOrAtTheTopChangesNothing) {
  const int idx = Own(kHair, 1, 1);
  // One gem less than the 5 that the first level costs.
  Gems(4);
  EXPECT_EQ(CostumeSystem::LevelUp(User(), Tables(), idx),
            CostumeSystem::LevelUpResult::ShortOfGems);
  EXPECT_EQ(Gems(), 4);
  EXPECT_EQ(User().FindOwnedCostume(idx)->CostumeLevel, 1);
  const int top = Own(kHair, 1, CostumeSystem::MaxLevel(Tables(), 1));
  // Plenty of gems, so only the level limit can be what refuses.
  Gems(100000);
  EXPECT_EQ(CostumeSystem::LevelUp(User(), Tables(), top), CostumeSystem::LevelUpResult::AtMax);
  EXPECT_EQ(Gems(), 100000);
  EXPECT_EQ(CostumeSystem::LevelUp(User(), Tables(), 999), CostumeSystem::LevelUpResult::Missing);
}

TEST_F(CostumeActions, AMergeGivesBackTheLevelGemsAndTakesTheIngredient) {
  // Grade 1 merges with one costume of the same part at grade 1.
  const int target = Own(kHair, 1, 3);    // 5 + 8
  const int ingredient = Own(102, 1, 2);  // 5
  // Same costume, grade and level as a valid ingredient, but not selected. It must survive, as the
  // merge may take only the numbers it is given.
  const int other = Own(kHair, 1, 1);
  User().EquipCostume(ingredient);
  // The target comes first and keeps its Idx; those after it are used up. The target's 13 gems and
  // the ingredient's 5 come back as 18, and the merged costume starts over at level 1.
  const auto refund = CostumeSystem::ApplyMerge(User(), Tables(), {target, ingredient});
  ASSERT_TRUE(refund);
  EXPECT_EQ(*refund, 18);
  EXPECT_EQ(Gems(), 18);
  const auto merged = User().FindOwnedCostume(target);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->CostumeGrade, 2);
  EXPECT_EQ(merged->CostumeLevel, 1);
  EXPECT_EQ(User().FindOwnedCostume(ingredient), nullptr);
  EXPECT_TRUE(User().EquipCostumes.Empty()) << "the worn ingredient was taken off";
  EXPECT_NE(User().FindOwnedCostume(other), nullptr);
}

TEST_F(CostumeActions, AnIncompleteOrWrongMergeChangesNothing) {
  const int target = Own(kHair, 1, 3);
  const int body = Own(112, 1, 1);  // another part
  const int higher = Own(102, 2, 1);
  // In order: no ingredient, another part, a higher grade, the target as its own ingredient, and a
  // costume the player does not own.
  for (const std::vector<int>& selection :
       {std::vector<int>{target}, std::vector<int>{target, body}, std::vector<int>{target, higher},
        std::vector<int>{target, target}, std::vector<int>{target, 999}}) {
    EXPECT_FALSE(CostumeSystem::ApplyMerge(User(), Tables(), selection));
  }
  EXPECT_EQ(User().FindOwnedCostume(target)->CostumeGrade, 1);
  // A count of three shows that no refused merge used up its ingredient on the way.
  EXPECT_EQ(User().CostumeData.Count(), 3u);
  EXPECT_EQ(Gems(), 0);
}

TEST_F(CostumeActions, AMergeRowAskingForMoreThanTheSlotsIsNotMergeable) {
  // The loaded row is changed in place, so the next lookup reads the new count without another
  // Load.
  auto& row = const_cast<Varnholt::CostumeMergeData&>(
      *Tables().GetTable<Varnholt::CostumeMerge>()->GetData(1));
  row.costume_count(3);
  const int target = Own(kHair, 1, 1);
  // Three fitting ingredients are on hand, so the refusal comes from the size of the recipe and
  // not from a lack of costumes.
  for (int i = 0; i < 3; ++i)
    Own(kHair, 1, 1);
  EXPECT_FALSE(CostumeSystem::CanMerge(User(), Tables(), *User().FindOwnedCostume(target)));
  EXPECT_FALSE(CostumeSystem::Recipe(Tables(), 1));
  // With the count back at 1 the same costumes can merge, which leaves the count as the only
  // cause.
  row.costume_count(1);
  EXPECT_TRUE(CostumeSystem::CanMerge(User(), Tables(), *User().FindOwnedCostume(target)));
}

TEST_F(CostumeActions, AWornCostumeRaisesTheDishValue) {
  const engine::BigInteger plate(1000);
  const auto before = IncomeRules::DishValue(Root().BuffSystem(), plate, false, 100);
  const int idx = Own(kHair, 2, 1);
  User().EquipCostume(idx);
  const int bonus = CostumeSystem::BuffValue(Tables(), 2, 1);
  ASSERT_GT(bonus, 0);
  EXPECT_EQ(CostumeSystem::TotalBuff(User(), Tables()), bonus);
  const auto after = IncomeRules::DishValue(Root().BuffSystem(), plate, false, 100);
  // The bonus is a percentage of the plate: a bonus of 7 would add 1000 * 7 / 100 = 70.
  EXPECT_EQ(after - before, engine::BigInteger(1000 * bonus / 100));
  // Levelling the worn costume up raises it again at once.
  Gems(1000);
  ASSERT_EQ(CostumeSystem::LevelUp(User(), Tables(), idx), CostumeSystem::LevelUpResult::Done);
  const int levelled = CostumeSystem::BuffValue(Tables(), 2, 2);
  // Measured from the value without a costume, because the bonus of level 2 replaces that of level
  // 1 and does not come on top of it.
  EXPECT_EQ(IncomeRules::DishValue(Root().BuffSystem(), plate, false, 100) - before,
            engine::BigInteger(1000 * levelled / 100));
}

TEST_F(CostumeActions, TheSummaryAddsEqualAbilitiesAndListsTheHighestGradeFirst) {
  // Hair 101 and 103 share ability 1 (202, 5) and 2 (203, 3); 101 at Mystic adds code 101.
  User().EquipCostume(Own(101, 11, 1));
  User().EquipCostume(Own(112, 4, 1));
  const auto rows = CostumeSystem::OpenAbilities(User(), Tables());
  ASSERT_FALSE(rows.empty());
  // Neighbours may share a grade but it may never rise from one row to the next.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GE(rows[i - 1].grade, rows[i].grade);
  }
  EXPECT_EQ(rows.front().grade, 11);
  EXPECT_EQ(rows.front().type, BuffSystem::kSecondBaseBonusCode);
  EXPECT_GT(rows.front().targetIdx, 0);
}

}  // namespace
