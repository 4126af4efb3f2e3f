// The shop page: where it scrolls for each opener, the header, sections that hide themselves,
// tables with more rows than the page has room for, and views that keep no subscription or
// turn across visits.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/shop_tables.h"
#include "shop_fixture.h"
#include "systems/boost_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/collection/popup_piggy_bank.h"
#include "ui/screens/shop/piggy_bank_component.h"
#include "ui/screens/shop/shop_content_suitcases.h"
#include "ui/screens/shop/shop_contents_boost.h"
#include "ui/screens/shop/shop_contents_cash.h"
#include "ui/screens/shop/shop_contents_revenue.h"
#include "ui/screens/stage/piggy_view.h"
#include "ui/screens/stage/popup_upgrades.h"

namespace {

using Section = PageShop::ShopContentsType;

// Each test opens the shop at a chosen section, changes user data, tables or stage state around
// it, and reads the result back from the page's own widgets. Values that the page follows by
// subscription, such as the gem count, must show by themselves, while plain fields like PiggyCash
// need the section's Init or the page's UpdateBox to run before anything is read. The page is
// expected to survive Hide, so pointers taken on the first visit are used again on later ones.
// Settle after a Hide or an opening lets the transition finish before positions and visibility are
// compared.
class PageShopTest : public shop_testing::ShopTest {
 protected:
  // The content's anchored y grows as the page scrolls down, so small values mean the top of the
  // page.
  static float ContentY(PageShop& page) { return page.ShopScroll->Content()->AnchoredPosition().y; }
};

// The page pointer from the first opening serves all three visits, which works only because hiding
// keeps the page object.
TEST_F(PageShopTest, EachOpenerScrollsWhereItsFocusSays) {
  // From the shop button: the suitcases are the first section, so no glide at all.
  PageShop* page = OpenShop(Section::Suitcase);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(ContentY(*page), 0.0f);
  page->Hide();
  Settle();
  // Hiding clears the focus, so the last opener below, which sets none, cannot inherit the section
  // of an earlier visit.
  EXPECT_EQ(page->FocusContents, Section::None);

  // From the gem button: a one-second glide that ends exactly at the bottom.
  Screens().OpenUI<PageShop>([](PageShop* p) { p->FocusContents = Section::Gem; }, {}, true, -1);
  Frames(30);  // the show has come to rest; the glide has begun
  // The normalized position runs from 1 at the top to 0 at the bottom, so a value above 0 here
  // proves that the page glides and does not jump to its end.
  const float early = page->ShopScroll->VerticalNormalizedPosition();
  EXPECT_GT(early, 0.0f);
  Frames(70);
  // The comparison is exact on purpose: the glide has to finish on 0 itself and not merely close
  // to it.
  EXPECT_EQ(page->ShopScroll->VerticalNormalizedPosition(), 0.0f);
  page->Hide();
  Settle();

  // Without a focus after an earlier visit: back at the top, one frame later.
  Screens().OpenUI<PageShop>({}, {}, true, -1);
  Settle();
  EXPECT_EQ(ContentY(*page), 1.0f);
}

TEST_F(PageShopTest, AFocusBelowAHiddenSectionGlidesToItWithTheFirstShownSectionAsItsBase) {
  // The product is owned before the page opens, so the double revenue section is already hidden
  // when the focus position is worked out.
  User().BuyInappIds.push_back(EtcProduct(ShopSystem::MultiRevenue));
  PageShop* page = OpenShop(Section::Boost);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Shown(page->contents[1].Get())) << "double revenue owned: its section hides";
  // The glide must be over before the position is read, as the target below describes the page at
  // rest.
  Frames(90);
  const auto* first = page->contents[0]->Owner().GetComponent<engine::RectTransform>();
  const auto* boost = page->contents[4]->Owner().GetComponent<engine::RectTransform>();
  const auto* view = page->ShopScroll->Owner().GetComponent<engine::RectTransform>();
  const float a = first->AnchoredPosition().y;
  const float b = boost->AnchoredPosition().y;
  // The smaller of two candidates wins: one takes the first section as its base, the other stops
  // half a view short of the boost section. With a = -100, b = -1500 and a view 1000 high they are
  // 1600 and 1000, so the page rests at 1000.
  const float target = std::min(-b - a, -b - 0.5f * view->Size().y);
  EXPECT_FLOAT_EQ(ContentY(*page), target);
  // The boost section is in view.
  EXPECT_LT(-b - boost->SizeDelta().y / 2.0f - target, view->Size().y);
}

TEST_F(PageShopTest, TheHeaderShowsTheMultiplierOnlyWhileItCountsAndFollowsADoubleRevenue) {
  PageShop* page = OpenShop();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CashText->String(), std::to_string(Gems()));
  EXPECT_FALSE(Shown(page->BoostValueText.Get()));
  // Only the value is set and nothing redraws the page, so the header's text has to follow the gem
  // count through its own subscription.
  User().Cash.Set(Gems() + 5);
  EXPECT_EQ(page->CashText->String(), std::to_string(Gems()));

  // Double revenue bought while the page is open and no boost runs.
  User().BuyInappIds.push_back(EtcProduct(ShopSystem::MultiRevenue));
  // The purchase is only an entry in a list, so the boost system is told to take it up and then to
  // recompute its value, which the open page has to notice.
  Root().BoostSystem().UpdateMultiRevenue();
  Root().BoostSystem().UpdateBoostValue();
  EXPECT_TRUE(Shown(page->BoostValueText.Get()));
  // The multiplier is cut to a whole number, so a value of 2.0 reads "x2".
  EXPECT_EQ(
      page->BoostValueText->String(),
      "x" + std::to_string(static_cast<int>(Root().BoostSystem().BoostIncreamentValue.Value())));
}

TEST_F(PageShopTest, TablesWithMoreRowsThanThePageShowTheRowsItHasRoomFor) {
  auto* packs = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopCurrency>();
  auto* boosts = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopBoost>();
  std::vector<Varnholt::ShopCurrencyData> morePacks = packs->DataList();
  std::vector<Varnholt::ShopBoostData> moreBoosts = boosts->DataList();
  for (int extra = 0; extra < 4; ++extra) {
    Varnholt::ShopCurrencyData pack = morePacks.back();
    // The extra rows are copies of the last one with the ids 100 to 103, so no two copies share an
    // id and a cell's Idx tells which row it shows.
    pack.idx(100 + extra);
    morePacks.push_back(pack);
    Varnholt::ShopBoostData boost = moreBoosts.back();
    boost.idx(100 + extra);
    moreBoosts.push_back(boost);
  }
  packs->DataList(morePacks);
  // Both tables are replaced and loaded before the page opens, so its sections fill from the
  // longer lists.
  packs->Load();
  boosts->DataList(moreBoosts);
  boosts->Load();
  PageShop* page = OpenShop(Section::Gem);
  ASSERT_NE(page, nullptr);
  auto* gems = Section<ShopContentsCash>(page, Section::Gem);
  ASSERT_NE(gems, nullptr);
  // The number of cells is fixed at kRows however long the table gets, so the surplus rows have no
  // cell.
  ASSERT_EQ(static_cast<int>(gems->items.size()), ShopContentsCash::kRows);
  for (std::size_t i = 0; i < gems->items.size(); ++i) {
    // Cell i shows table row i, which means rows are dropped from the end and never from the front
    // or the middle.
    EXPECT_EQ(gems->items[i]->Idx, morePacks[i].idx());
  }
  auto* boost = Section<ShopContentsBoost>(page, Section::Boost);
  ASSERT_NE(boost, nullptr);
  // The last boost cell holds the table row at the same position, not the last row of the longer
  // table.
  EXPECT_EQ(boost->items.back()->Idx, moreBoosts[boost->items.size() - 1].idx());
}

TEST_F(PageShopTest, NothingPilesUpAcrossVisits) {
  PageShop* page = OpenShop(Section::Suitcase);
  ASSERT_NE(page, nullptr);
  auto* suitcases = Section<ShopContentSuitCases>(page, Section::Suitcase);
  ASSERT_NE(suitcases, nullptr);
  // The ad suitcase's cooldown runs, so the section follows it.
  Shop().SetAdsViewTime(TimeSystem::GetCurTime());
  page->UpdateBox();
  // The count is taken after the redraw, with the cooldown running, and becomes the figure that
  // every later visit must reproduce.
  const std::size_t held = suitcases->HeldSubscriptions();
  EXPECT_GT(held, 0u);
  for (int visit = 0; visit < 4; ++visit) {
    page->Hide();
    Settle();
    EXPECT_EQ(suitcases->HeldSubscriptions(), 0u) << "let go while the page is away";
    OpenShop(Section::Suitcase);
    EXPECT_EQ(suitcases->HeldSubscriptions(), held);
    // A redraw while the page is already subscribed must replace what is held. If it added
    // instead, the count would grow here even though hiding clears it.
    page->UpdateBox();
    EXPECT_EQ(suitcases->HeldSubscriptions(), held);
  }
}

TEST_F(PageShopTest, TheAdSuitcasePanelFollowsItsSteps) {
  PageShop* page = OpenShop(Section::Suitcase);
  auto* suitcases = Section<ShopContentSuitCases>(page, Section::Suitcase);
  ASSERT_NE(suitcases, nullptr);
  // Before the first opening: available, step 0 now, both arrows off.
  EXPECT_TRUE(Shown(suitcases->EnableAdRoot.Get()));
  EXPECT_FALSE(suitcases->AdsArrow[0]->Enabled());
  EXPECT_FALSE(suitcases->AdsArrow[1]->Enabled());
  // The number of earlier openings decides the step: after 1 the cooldown runs and the first arrow
  // is lit, after 5 an ad is needed and the second arrow is lit, after 3 the suitcase is ready
  // with no arrow and no ad.
  const struct {
    int openings;
    bool cooling;
    int arrowOn;  // -1: none
    bool adNeeded;
  } cases[] = {{1, true, 0, false}, {5, false, 1, true}, {3, false, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.openings);
    // AddRecordCount adds to what is there, so the old count is removed first. Otherwise the
    // second case would stand at 1 + 5 = 6 openings instead of 5.
    User().RecordCount.Remove(UserDataSystem::RecordCountKeyText(
        Config::RecordCountKeys::OpenSuitCase, ShopContentSuitCases::AD_SUITCASE));
    User().AddRecordCount(Config::RecordCountKeys::OpenSuitCase, c.openings,
                          ShopContentSuitCases::AD_SUITCASE);
    if (c.cooling) {
      Shop().SetAdsViewTime(TimeSystem::GetCurTime());
    } else {
      // The first case leaves a cooldown behind, so both the stored time and the remaining seconds
      // are put back for the cases that expect none.
      User().ShopData.AdCreateTime = engine::DateTime();
      User().ShopData.ADRemainTimeProperty.Set(-1);
    }
    page->UpdateBox();
    EXPECT_EQ(Shown(suitcases->EnableAdRoot.Get()), !c.cooling);
    EXPECT_EQ(Shown(suitcases->RemainTime.Get()), c.cooling);
    for (int arrow = 0; arrow < 2; ++arrow) {
      // With arrowOn at -1 no index matches, so both arrows are expected to be off.
      EXPECT_EQ(suitcases->AdsArrow[static_cast<std::size_t>(arrow)]->Enabled(),
                arrow == c.arrowOn);
    }
    ItemShopSuitCase* adRow = suitcases->items[0].Get();
    // The checks below hold for the ad suitcase alone, so the first row is confirmed to be that
    // one.
    ASSERT_EQ(adRow->Idx, ShopContentSuitCases::AD_SUITCASE);
    EXPECT_EQ(Shown(adRow->SpecialObj.Get()), c.adNeeded);
    EXPECT_EQ(adRow->SpecialTurning(), c.adNeeded) << "one turn, not one per drawing";
    // Tapping the ad row during the cooldown does nothing.
    int opened = 0;
    Root().screens.openSuitcaseDetail = [&opened](int, std::function<void()> closed) {
      ++opened;
      closed();
    };
    Tap(adRow->Btn.Get());
    EXPECT_EQ(opened, c.cooling ? 0 : 1);
  }
  // The hook refers to a counter that lives inside the loop, so it is emptied once the loop is
  // done.
  Root().screens.openSuitcaseDetail = {};
}

TEST_F(PageShopTest, AKeyObtainedWhileThePageIsOpenTurnsThePriceIntoTheKey) {
  PageShop* page = OpenShop(Section::Suitcase);
  auto* suitcases = Section<ShopContentSuitCases>(page, Section::Suitcase);
  ASSERT_NE(suitcases, nullptr);
  ItemShopSuitCase* gold = nullptr;
  for (const auto& row : suitcases->items) {
    // The row is found by the key it takes and not by its place in the list. A row without Info is
    // passed over, as it has no key to compare.
    if (row->Info != nullptr && row->Info->key_idx() == 2) {
      gold = row.Get();
    }
  }
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->PriceText->String(), std::to_string(gold->Info->price()));
  // Item 2 is the key this row asks for. Two are granted while the page stays open, and the text
  // changes from the price to "2/1", with the keys held before the slash.
  User().SetReward(2, 2, engine::BigInteger(2), true);
  EXPECT_EQ(gold->PriceText->String(), "2/1");
}

TEST_F(PageShopTest, MoneyPacksWorthNothingLeaveNoHoleInTheBoostSection) {
  // Both the plain count and its property go to zero on every slot before the page opens, so the
  // money packs are already worth nothing when the section is laid out.
  for (auto& [machine, slot] : Stage().SlotState) {
    static_cast<void>(machine);
    slot->SlotCount = 0;
    slot->SlotCountProperty.Set(0);
  }
  PageShop* page = OpenShop(Section::Boost);
  auto* boost = Section<ShopContentsBoost>(page, Section::Boost);
  ASSERT_NE(boost, nullptr);
  // ActiveSelf asks about the row's own switch, so the answer does not depend on whether the
  // section or the page around it is shown.
  const auto shownRows = [boost] {
    std::vector<const ItemShopBoost*> rows;
    for (const auto& row : boost->items) {
      if (row->Owner().ActiveSelf()) {
        rows.push_back(row.Get());
      }
    }
    return rows;
  };
  const auto height = [boost] {
    return boost->Owner().GetComponent<engine::RectTransform>()->SizeDelta().y;
  };
  const std::vector<const ItemShopBoost*> tokens = shownRows();
  ASSERT_EQ(tokens.size(), 2u) << "no machine works: the money packs are hidden";
  const float tokensOnly = height();
  // The shown rows stand side by side from the first place on.
  const float firstY =
      tokens[0]->Owner().GetComponent<engine::RectTransform>()->AnchoredPosition().y;
  // Equal heights mean one line: the two token rows have moved up into the first places instead of
  // keeping those behind the hidden packs.
  EXPECT_EQ(tokens[1]->Owner().GetComponent<engine::RectTransform>()->AnchoredPosition().y, firstY);

  Machines(3);
  // Machines bought now do not lay out the section by themselves in this test, so Init draws it
  // again with the money packs worth something.
  boost->Init();
  // One place stays hidden even with every row shown, since the section has one place more than it
  // has rows to fill.
  EXPECT_EQ(shownRows().size(), boost->items.size() - 1);
  EXPECT_GT(height(), tokensOnly) << "a second line of rows";
}

// What each boost row's gems were spent on, as the gem-use report says it: a money pack, the
// double token or the bigger token; never a number the report does not know.
TEST_F(PageShopTest, EachBoostRowReportsItsGemsSpentOnWhatItSells) {
  constexpr int kMoneyPack = 4;
  constexpr int kDoubleToken = 5;
  constexpr int kBiggerToken = 6;
  Machines(3);
  // Enough gems for every purchase in the loop, so no row fails for want of them.
  User().Cash.Set(100000);
  PageShop* page = OpenShop(Section::Boost);
  auto* boost = Section<ShopContentsBoost>(page, Section::Boost);
  ASSERT_NE(boost, nullptr);
  const auto* table = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopBoost>();
  std::size_t bought = 0;
  for (const auto& row : boost->items) {
    if (!row->Owner().ActiveSelf()) {
      continue;  // a place the table has no row for
    }
    ++bought;
    const Varnholt::ShopBoostData& info = *table->GetData(row->Idx);
    SCOPED_TRACE(info.name());
    // Type 1 is a money pack and reports 4. The other rows split on their multiple: 200 or less
    // reports 5, while 250, say, reports 6.
    const int expected = info.type() == 1               ? kMoneyPack
                         : info.boost_multiple() <= 200 ? kDoubleToken
                                                        : kBiggerToken;
    Tap(row->Btn.Get());
    Frames(2);
    // The log keeps the lines of earlier purchases too, so the file is read from the start for
    // each row and the last gem use in it is kept.
    std::ifstream in(boot.data.Path() / "analytics.jsonl");
    std::string line;
    nlohmann::json last;
    while (std::getline(in, line)) {
      // Parsing with exceptions off turns a malformed line into a value that is not an object, so
      // it is skipped and does not end the test.
      const auto json = nlohmann::json::parse(line, nullptr, false);
      if (json.is_object() && json.value("service", "") == "usage" &&
          json.value("event", "") == "m_use_gem") {
        last = json;
      }
    }
    ASSERT_TRUE(last.is_object()) << "no gem use reported";
    const nlohmann::json& parameters = last["parameters"];
    // The parameters are read by position below, so their number is fixed first.
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_EQ(parameters[1].value("key", ""), "usegem");
    EXPECT_EQ(parameters[1].value("int", -1), info.price());
    EXPECT_EQ(parameters[2].value("key", ""), "usetype");
    EXPECT_EQ(parameters[2].value("int", -1), expected) << parameters[2].dump();
    // Any popup the purchase brought up is closed before the next row is tapped.
    Screens().ClosePopupAll();
    Settle();
  }
  EXPECT_EQ(bought, table->DataList().size()) << "every row of the table was bought";
}

// --- the piggy bank ---

TEST_F(PageShopTest, ThePiggyBankDrawsEachOfItsStates) {
  // Both limits come from the define table, so the cases stay on the exact edges when the balance
  // changes: one below the minimum cannot be bought, the minimum itself can.
  const int minimum = Varnholt::DefineValue("piggybank_purchase_min_count").value();
  const int capacity = Varnholt::DefineValue("piggybank_full_count").value();
  const struct {
    int content;
    const char* animation;
    const char* desc;
    bool buyable;
    bool full;
  } cases[] = {
      {0, "Idle", "str_piggybank_desc1", false, false},
      {minimum - 1, "Idle", "str_piggybank_desc1", false, false},
      {minimum, "Idle2", "str_piggybank_desc1", true, false},
      {capacity, "Full", "str_piggybank_desc2", true, true},
  };
  PageShop* page = OpenShop(Section::PiggyBank);
  auto* section = Section<ShopContentsPiggybank>(page, Section::PiggyBank);
  ASSERT_NE(section, nullptr);
  PiggyBankComponent& piggy = *section->PiggyComponent;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    User().PiggyCash = c.content;
    // PiggyCash is a plain number that tells nobody of its change, so the section is drawn again
    // for each case.
    section->Init();
    EXPECT_EQ(piggy.CashText->String(), std::to_string(c.content));
    EXPECT_EQ(piggy.Piggy->CurrentAnimation(), c.animation);
    std::string desc = piggy.Desc->String();
    std::replace(desc.begin(), desc.end(), '\n', ' ');  // broken to fit its box
    EXPECT_EQ(desc, UiTables::Text(c.desc));
    EXPECT_EQ(Shown(piggy.PurchaseBtn.Get()), c.buyable);
    EXPECT_EQ(Shown(piggy.NotEnoughObj.Get()), !c.buyable);
    EXPECT_EQ(Shown(piggy.FullObjs.front().Get()), c.full);
    // The gauge measures against the capacity and not the minimum, so it is still partly empty
    // when buying becomes possible.
    EXPECT_FLOAT_EQ(piggy.Progress->Value(),
                    static_cast<float>(c.content) / static_cast<float>(capacity));
    EXPECT_EQ(piggy.ProgressFill->Sprite(),
              c.full ? "Common_Progress_Gauge_Max" : "Common_Progress_Gauge");
  }
}

TEST_F(PageShopTest, TheMinimumsMarkStandsAtItsShareOfTheCapacitysAndACapacityOf0DividesNothing) {
  SetDefine("piggybank_purchase_min_count", 300);
  SetDefine("piggybank_full_count", 1000);
  auto* popup = Open<PopupPiggyBank>();
  ASSERT_NE(popup, nullptr);
  const PiggyBankComponent& piggy = *popup->piggyComp;
  const auto x = [](const engine::Text* mark) {
    // The label itself is not what moves along the gauge; its parent is, so the parent's position
    // is read.
    return mark->Owner().Parent()->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
  };
  // With a minimum of 300 and a capacity of 1000, the minimum's mark stands at 300 / 1000 = 0.3 of
  // the way to the capacity's mark.
  EXPECT_FLOAT_EQ(x(piggy.EnablePurchaseText.Get()), 0.3f * x(piggy.MaxText.Get()));
  // A capacity of zero or below counts as full and is never divided by. Content above the capacity
  // stops at 1, so 2000 of 1000 does not give 2, and 250 of 1000 gives 0.25.
  EXPECT_EQ(PiggyBankComponent::FillShare(0, 0), 1.0f);
  EXPECT_EQ(PiggyBankComponent::FillShare(50, -10), 1.0f);
  EXPECT_EQ(PiggyBankComponent::FillShare(2000, 1000), 1.0f);
  EXPECT_FLOAT_EQ(PiggyBankComponent::FillShare(250, 1000), 0.25f);
}

TEST_F(PageShopTest, AfterBreakingThePiggyBankTheUpgradesPanelShowsWhereItStands) {
  // The content has to reach the purchase minimum, or the piggy bank would not show the button
  // tapped below.
  User().PiggyCash = 400;
  PopupUpgrades* upgrades = Open<PopupUpgrades>();
  ASSERT_NE(upgrades, nullptr);
  ASSERT_NE(upgrades->PiggyBtn.Get(), nullptr);
  Tap(upgrades->PiggyBtn.Get());
  Settle();
  auto* piggy = Screens().GetUI<PopupPiggyBank>();
  ASSERT_NE(piggy, nullptr);
  ASSERT_TRUE(piggy->IsOpen());
  Tap(piggy->piggyComp->PurchaseBtn.Get());
  Frames(90);
  // The purchase must have emptied the bank before the popup closes, otherwise the panel would
  // rightly still show the old amount.
  ASSERT_EQ(User().PiggyCash, 0);
  piggy->Hide();
  Settle();
  // The upgrades panel was open underneath all along and is not opened again, so both its text and
  // its stored count must have been brought up to date by then.
  EXPECT_EQ(upgrades->PiggyCashText->String(), "0");
  EXPECT_EQ(upgrades->PiggyCashCount, 0);
}

}  // namespace
