// The costume screens over the booted game: what they show and what their buttons do, a tap at
// a time. Repeated taps while a popup hides grant once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "playerdata/records/costume_data.h"
#include "systems/shop_system.h"
#include "ui/framework/popups/popup_insufficient.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/screens/booted_screen_fixture.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/item_costume.h"
#include "ui/screens/collection/item_rank_add_ability.h"
#include "ui/screens/collection/page_gacha.h"
#include "ui/screens/collection/popup_costume_ability.h"
#include "ui/screens/collection/popup_costume_detail.h"
#include "ui/screens/collection/popup_costume_level_reset.h"
#include "ui/screens/collection/popup_suitcase_detail.h"
#include "ui/screens/collection/suitcase_parts.h"

namespace {

// The costume and the offer most tests here share. kSilverOffer serves both as the offer opened
// and as the key its openings are counted under in the record counts.
constexpr int kHair = 101;
constexpr int kSilverOffer = 2;

// Helpers for putting a costume into the booted game's user data and for reading what the suitcase
// popup shows. Each test starts with an empty gem balance, so the balances below are checked as
// whole amounts and not as differences.
class CostumeScreens : public screens_testing::BootedScreenTest {
 protected:
  // The base set-up has to come first, because User() belongs to the game it boots. Zeroing the
  // gems afterwards makes a later balance of 24 mean that exactly 24 were given.
  void SetUp() override {
    BootedScreenTest::SetUp();
    User().Cash.Set(0);
  }
  // The Idx is read from the record only after AddCostume has taken it. This owned index, not
  // costumeIdx, is what FindOwnedCostume, EquipCostume and the popups for owned costumes are
  // given.
  int Own(int costumeIdx, int grade, int level) {
    auto costume = std::make_shared<CostumeData>(0, costumeIdx, grade, level);
    User().AddCostume(costume);
    return costume->Idx;
  }
  // OpenFor hands nothing back here, so the popup is fetched from the screen system once it has
  // settled. The result can be null, which is why callers assert on it before touching a widget.
  PopupSuitCaseDetail* OpenSuitcase(int offer) {
    PopupSuitCaseDetail::OpenFor(offer);
    Settle();
    return Screens().GetUI<PopupSuitCaseDetail>();
  }
  // Collects the percentage texts from top to bottom. Rows that are switched off are skipped, so a
  // grade without a visible row leaves no entry, and a missing row root gives an empty list.
  std::vector<std::string> OddsShown(PopupSuitCaseDetail& popup) {
    std::vector<std::string> shown;
    engine::SceneObject* rows = popup.RatioRoot.Get();
    for (std::size_t i = 0; rows != nullptr && i < rows->ChildCount(); ++i) {
      auto* row = rows->Child(i).GetComponent<ItemRankPercentage>();
      if (row != nullptr && rows->Child(i).ActiveSelf()) {
        shown.push_back(row->PerText->String());
      }
    }
    return shown;
  }
};

// The second tap falls before any settling and the third after it, so both the hiding and the
// closed popup are covered. A second grant would show as 48 gems instead of 24.
TEST_F(CostumeScreens, ARepeatedResetTapWhileThePopupHidesGivesTheGemsOnce) {
  const int idx = Own(kHair, 1, 4);  // 5 + 8 + 11 gems spent
  auto* reset = Open<PopupCostumeLevelReset>([idx](PopupCostumeLevelReset* p) { p->Set(idx); });
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->CashCount->String(), "24");
  Tap(reset->ResetBtn.Get());
  Tap(reset->ResetBtn.Get());
  Settle();
  Tap(reset->ResetBtn.Get());
  EXPECT_EQ(User().Cash.Value(), 24);
  EXPECT_EQ(User().FindOwnedCostume(idx)->CostumeLevel, 1);
  EXPECT_FALSE(reset->IsOpen());
}

TEST_F(CostumeScreens, ARepeatedBuyTapOnTheFreeAdStepOpensOneSuitcase) {
  PopupSuitCaseDetail* popup = OpenSuitcase(ShopSystem::AD_SUITCASE);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Shown(popup->AdsBtn.Get()));
  Tap(popup->AdsBtn.Get());
  Tap(popup->AdsBtn.Get());
  Settle();
  // The costume count and the opening record are checked separately: the first catches a costume
  // granted twice, the second an opening counted twice.
  EXPECT_EQ(User().CostumeData.Count(), 1u);
  EXPECT_EQ(User().GetRecordCount(Config::RecordCountKeys::OpenSuitCase, ShopSystem::AD_SUITCASE),
            1);
  PageGacha* gacha = Screens().GetUI<PageGacha>();
  ASSERT_NE(gacha, nullptr);
  EXPECT_TRUE(gacha->IsOpen());
  EXPECT_FALSE(Shown(gacha->RetryBtn.Get())) << "the ad suitcase opens again only from the shop";
}

TEST_F(CostumeScreens, ShortOfGemsTheBuyTakesNothingAndSaysSo) {
  // One gem less than the price of 60, so the refusal is tested right at its boundary.
  User().Cash.Set(59);
  PopupSuitCaseDetail* popup = OpenSuitcase(kSilverOffer);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Shown(popup->BuyGemBtn.Get()));
  EXPECT_EQ(popup->NeedGemText->String(), "60");
  Tap(popup->BuyGemBtn.Get());
  Settle();
  EXPECT_EQ(User().Cash.Value(), 59);
  EXPECT_TRUE(User().CostumeData.Empty());
  // A refused purchase must not be counted as an opening either, since the count leads towards the
  // guaranteed grade.
  EXPECT_EQ(User().GetRecordCount(Config::RecordCountKeys::OpenSuitCase, kSilverOffer), 0);
  EXPECT_FALSE(popup->IsOpen());
  // Either popup will do as the notice. Both pointers are checked for null first, because a screen
  // that was never opened may not exist.
  auto* shortage = Screens().GetUI<PopupInsufficient>();
  auto* toast = Screens().GetUI<PopupToastmessage>();
  EXPECT_TRUE((shortage != nullptr && shortage->IsOpen()) || (toast != nullptr && toast->IsOpen()))
      << "the shortage is told";
}

TEST_F(CostumeScreens, TheOddsRowsShowEachWeightedGradeOnce) {
  // The weights are written straight into the loaded table row, hence the const_cast. The popup
  // must read that row again at each opening for the cases below to differ.
  auto& box = const_cast<Varnholt::SuitcaseData&>(
      *Varnholt::Tables::Instance()->GetTable<Varnholt::Suitcase>()->GetData(100002));
  struct Case {
    std::array<int, 4> weights;
    std::vector<std::string> shown;
  };
  // A share is the weight divided by the sum of the weights. With 450, 380, 150 and 20 the sum is
  // 1000, so 450 shows as 45%; with three weights of 1 each share is a third and shows as 33.3%.
  // Whole shares carry no decimals, and a weight of 0 gets no row at all.
  for (const Case& c :
       {Case{{70, 25, 5, 0}, {"70%", "25%", "5%"}}, Case{{1, 1, 1, 0}, {"33.3%", "33.3%", "33.3%"}},
        Case{{450, 380, 150, 20}, {"45%", "38%", "15%", "2%"}}}) {
    box.grade1_ratio(c.weights[0]);
    box.grade2_ratio(c.weights[1]);
    box.grade3_ratio(c.weights[2]);
    box.grade4_ratio(c.weights[3]);
    PopupSuitCaseDetail* popup = OpenSuitcase(kSilverOffer);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(OddsShown(*popup), c.shown);
    // Closing and settling between the cases makes the next OpenSuitcase a real opening that fills
    // the rows from the new weights.
    popup->Hide();
    Settle();
  }
}

TEST_F(CostumeScreens, TheDetailLevelsUpWithGemsAndShowsThePriceOfTheNext) {
  const int idx = Own(kHair, 1, 1);
  // Six gems pay for the first level-up at 5 and leave 1, which is short of the next price of 8.
  // One balance therefore covers both the accepted and the refused tap.
  User().Cash.Set(6);
  auto* detail = Open<PopupCostumeDetail>([idx](PopupCostumeDetail* p) { p->Show(idx, {}); });
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->PriceText->String(), "5");
  EXPECT_EQ(detail->LevelText->String(), "Lv.1/15");
  EXPECT_FALSE(detail->ResetBtn->Interactable()) << "nothing to reset at level 1";
  Tap(detail->LevelUpBtn.Get());
  EXPECT_EQ(User().Cash.Value(), 1);
  EXPECT_EQ(detail->LevelText->String(), "Lv.2/15");
  EXPECT_EQ(detail->PriceText->String(), "8");
  EXPECT_TRUE(detail->ResetBtn->Interactable());
  // Short of gems: nothing changes.
  Tap(detail->LevelUpBtn.Get());
  EXPECT_EQ(User().Cash.Value(), 1);
  EXPECT_EQ(User().FindOwnedCostume(idx)->CostumeLevel, 2);
}

// Nothing is owned here: this form of Show takes the costume and its grade directly instead of an
// owned index, which is why level-up, gems and buttons must all be hidden.
TEST_F(CostumeScreens, ThePreviewShowsNoButtonsAndTheTopLevelBonus) {
  auto* detail = Open<PopupCostumeDetail>([](PopupCostumeDetail* p) { p->Show(kHair, 7, 3); });
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(Shown(detail->BtnRoot.Get()));
  EXPECT_FALSE(Shown(detail->LvUpRoot.Get()));
  EXPECT_FALSE(Shown(detail->CashRoot.Get()));
  EXPECT_TRUE(Shown(detail->MaxLvRoot.Get()));
  const auto& tables = *Varnholt::Tables::Instance();
  // The expected text is computed from the tables by CostumeSystem, so it follows a change of
  // balance. What the test pins down is that the preview uses the top level of grade 7.
  EXPECT_EQ(detail->MaxBuffValue->String(), CostumeSystem::BonusText(CostumeSystem::BuffValue(
                                                tables, 7, CostumeSystem::MaxLevel(tables, 7))));
  // Grade 7 has opened abilities 1 to 3; the fourth opens at Mystic.
  for (std::size_t k = 0; k < 4; ++k) {
    // k counts from zero, so k == 3 is the fourth ability and the only one expected to be locked.
    EXPECT_EQ(Shown(detail->SpecialBuffItem[k]->LockObj.Get()), k == 3) << k;
  }
}

TEST_F(CostumeScreens, TheSummaryWithNothingWornSaysSo) {
  auto* summary = Open<PopupCostumeAbility>();
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->TotalBasicBuff->String(), "+0%");
  EXPECT_TRUE(Shown(summary->NoAddAbilityObj.Get()));
  summary->Hide();
  Settle();
  // The costume is put on while the summary is closed, so the next opening has to gather the
  // abilities afresh. Grade 4 brings two of them, and the notice for having none must go.
  User().EquipCostume(Own(kHair, 4, 1));
  summary = Open<PopupCostumeAbility>();
  EXPECT_FALSE(Shown(summary->NoAddAbilityObj.Get()));
  EXPECT_EQ(summary->addAbilities.size(), 2u) << "Rare and Epic abilities of an Epic costume";
}

TEST_F(CostumeScreens, TheOpeningPageCountsDownToTheGuaranteeAndRetriesWithTheLastKey) {
  // Nine silver openings counted: this one shows a single opening left, so a retry is the
  // guaranteed one.
  User().AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 9, kSilverOffer);
  // This is the single key that the retry will use up. It makes the price read 1/1, one held for
  // one needed, and KeyCount must be 0 afterwards.
  User().SetReward(static_cast<int>(Config::RewardType::Item), 1, engine::BigInteger(1), false);
  // This costume is only handed to the page for display and never added to the user. The one
  // costume owned at the end must therefore come from the retry.
  const CostumeData shown(0, kHair, 1, 1);
  auto* gacha = Open<PageGacha>([&](PageGacha* page) { page->Show(kSilverOffer, shown); });
  ASSERT_NE(gacha, nullptr);
  EXPECT_EQ(gacha->NextFixedGrade, 3);
  EXPECT_EQ(gacha->PriceText->String(), "1/1");
  EXPECT_TRUE(gacha->EnableRetry);
  Tap(gacha->OpenBtn2.Get());
  // The opening has to play through to Revealed before the retry is tapped; the assertion on the
  // stage makes sure that the tap meets that state.
  Frames(120);
  ASSERT_EQ(gacha->CurrentStage(), PageGacha::Stage::Revealed);
  Tap(gacha->RetryBtn.Get());
  ASSERT_EQ(User().CostumeData.Count(), 1u);
  // The grade matches the NextFixedGrade announced above: nine counted openings plus the retry
  // make ten, where the guarantee falls.
  EXPECT_EQ(User().CostumeData[0]->CostumeGrade, 3);
  EXPECT_EQ(CostumeSystem::KeyCount(User(), 1), 0);
  EXPECT_EQ(gacha->CurrentStage(), PageGacha::Stage::Closed) << "the suitcase comes anew";
  // No key and no gems now: the page offers the gem price and no retry.
  EXPECT_EQ(gacha->PriceText->String(), "60");
  EXPECT_FALSE(gacha->EnableRetry);
  const auto shot = Shoot("page_gacha_closed");
  EXPECT_TRUE(shot.Loaded());
}

}  // namespace
