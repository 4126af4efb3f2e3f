// The shop's package carousel: a page per package on sale in category order, a dot per page,
// a turn every three seconds unless dragged, and one redraw per change of the offers.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/page_scroll_snap.h"
#include "masterdata/shop_tables.h"
#include "playerdata/records/shop_data.h"
#include "shop_fixture.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/shop/package_component.h"
#include "ui/screens/shop/shop_contents_package.h"

namespace {

using Section = PageShop::ShopContentsType;

// Keeps no state of its own; the readers below take their values from the live section, so a test
// sees what the carousel holds at that frame. Inside the class, Section before :: is the enum
// alias and Section<T>() is the fixture's lookup, because a name before :: is looked up only among
// types and namespaces.
class ShopCarousel : public shop_testing::ShopTest {
 protected:
  // Returns null when the page or its section is missing, so each test asserts the result before
  // using it. On return one frame of the first wait has already run, which the timing tests have
  // to count.
  ShopContentsPackage* OpenCarousel() {
    PageShop* page = OpenShop(Section::Package);
    auto* section = Section<ShopContentsPackage>(page, Section::Package);
    Frames(5);  // the pages have loaded and stand in order
    if (section != nullptr) {
      // The first dot, tapped: page 0, and the three seconds counted from now.
      section->OnClickNavi(0);
      Frames(1);
    }
    return section;
  }
  static int CurrentPage(const ShopContentsPackage& section) {
    return section.scrollSnap->CurrentPage();
  }
  // Gives -1 both when no dot is focused and when several are, so a comparison with a page number
  // also proves that one dot alone has the focus.
  static int FocusedDot(const ShopContentsPackage& section) {
    int focused = -1;
    int count = 0;
    for (std::size_t i = 0; i < section.navigator.size(); ++i) {
      if (section.navigator[i]->Focused()) {
        focused = static_cast<int>(i);
        ++count;
      }
    }
    return count == 1 ? focused : -1;
  }
  static int ShownDots(const ShopContentsPackage& section) {
    return static_cast<int>(std::count_if(section.navigator.begin(), section.navigator.end(),
                                          [](const auto& dot) { return Shown(dot.Get()); }));
  }
  // Walks the children of the scroll's content instead of packageList, so the result is the order
  // in which the pages stand. Children without a PackageComponent or without Info are left out,
  // which is why a caller also compares the size.
  static std::vector<int> PageCategories(const ShopContentsPackage& section) {
    std::vector<int> categories;
    engine::RectTransform* content = section.scrollSnap->Content();
    for (std::size_t i = 0; i < content->Owner().ChildCount(); ++i) {
      const auto* view = content->Owner().Child(i).GetComponent<PackageComponent>();
      if (view != nullptr && view->Info != nullptr) {
        categories.push_back(view->Info->package_category());
      }
    }
    return categories;
  }
  // Sixty frames make a second. The added half rounds to the nearest frame, so float error cannot
  // lose one: 2.9 s gives 174 frames and 0.2 s gives 12.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(ShopCarousel, OnePagePerPackageInCategoryOrderWithItsDotFocused) {
  ShopContentsPackage* section = OpenCarousel();
  ASSERT_NE(section, nullptr);
  const int offers = static_cast<int>(Shop().ActivePackages.Count());
  ASSERT_GE(offers, 3);
  EXPECT_EQ(section->maxIter, offers);
  EXPECT_EQ(section->loadCheck, offers);
  EXPECT_EQ(section->scrollSnap->PageCount(), offers);
  EXPECT_EQ(ShownDots(*section), offers);
  EXPECT_EQ(FocusedDot(*section), 0);
  const std::vector<int> categories = PageCategories(*section);
  EXPECT_EQ(static_cast<int>(categories.size()), offers);
  EXPECT_TRUE(std::is_sorted(categories.begin(), categories.end()));
}

TEST_F(ShopCarousel, TurnsEveryThreeSecondsAroundAndRestartsTheWaitOnEveryChange) {
  ShopContentsPackage* section = OpenCarousel();
  ASSERT_NE(section, nullptr);
  const int pages = section->maxIter;
  // Dot 2 is tapped further down, so at least three pages must exist.
  ASSERT_GE(pages, 3);
  // Frames of 1/60 s: the wait is over on the first frame past three seconds.
  constexpr int kTurnFrames = 181;
  // One full round: with 3 pages the turns lead to 1, 2 and 0, the last proving the wrap. The
  // limit of 362 frames ends the inner loop with a failed count if the carousel does not turn.
  for (int turn = 1; turn <= pages; ++turn) {
    SCOPED_TRACE(turn);
    const int before = CurrentPage(*section);
    int frames = 0;
    while (CurrentPage(*section) == before && frames < 2 * kTurnFrames) {
      Frames(1);
      ++frames;
    }
    // The first wait began a frame before the count did.
    EXPECT_EQ(frames, turn == 1 ? kTurnFrames - 1 : kTurnFrames);
    EXPECT_EQ(CurrentPage(*section), turn % pages);
    EXPECT_EQ(FocusedDot(*section), turn % pages);
  }

  // A dot jumps to its page and the three seconds start again from there.
  Seconds(2.0f);
  Tap(section->navigator[2]->btn.Get());
  Frames(1);
  EXPECT_EQ(CurrentPage(*section), 2);
  EXPECT_EQ(FocusedDot(*section), 2);
  // The frame after the tap and these 174 make 175, still under 181; the next 12 pass it. Had the
  // tap not restarted the wait, the 120 frames before it would have brought the turn within this
  // stretch.
  Seconds(2.9f);
  EXPECT_EQ(CurrentPage(*section), 2);
  Seconds(0.2f);
  EXPECT_EQ(CurrentPage(*section), 3 % pages);

  // A dot past the pages changes nothing but the wait.
  section->OnClickNavi(pages + 1);
  EXPECT_EQ(CurrentPage(*section), 3 % pages);
}

TEST_F(ShopCarousel, DraggingHoldsTheCountWhichGoesOnFromWhereItStood) {
  ShopContentsPackage* section = OpenCarousel();
  ASSERT_NE(section, nullptr);
  // Counted frames: 1 from opening and 120 here make 121, the 600 under the drag add none, 54 more
  // reach 175, and the last 12 reach 187, past the 181 needed. A count reset by the drag would
  // stand at 66 and not turn.
  Seconds(2.0f);
  section->scrollSnap->OnDragStateChanged().Invoke(true);
  Seconds(10.0f);
  EXPECT_EQ(CurrentPage(*section), 0);
  section->scrollSnap->OnDragStateChanged().Invoke(false);
  Seconds(0.9f);
  EXPECT_EQ(CurrentPage(*section), 0);
  Seconds(0.2f);
  EXPECT_EQ(CurrentPage(*section), 1);
}

TEST_F(ShopCarousel, ARedrawBeforeTheLoadsLandKeepsOnlyTheNewestPages) {
  ShopContentsPackage* section = OpenCarousel();
  ASSERT_NE(section, nullptr);
  const int offers = section->maxIter;
  // Two redraws in one frame: the first drawing's loads land after it was cleared.
  section->DrawPackageInfo();
  section->DrawPackageInfo();
  Frames(5);
  // If pages from the first drawing were kept as well, these counts would exceed the offers.
  EXPECT_EQ(section->scrollSnap->PageCount(), offers);
  EXPECT_EQ(static_cast<int>(section->packageList.size()), offers);
  EXPECT_EQ(section->loadCheck, offers);
}

TEST_F(ShopCarousel, APurchaseElsewhereRedrawsOnceTheFrameAfterAndDropsTheBoughtPage) {
  ShopContentsPackage* section = OpenCarousel();
  ASSERT_NE(section, nullptr);
  const int before = section->maxIter;
  // Bought from the package page: the shop rebuilds its offers (cleared, then filled).
  User().ShopData.PurchasePackages.Add(1);
  // The offers change more than once while they are rebuilt, so a redraw inside the change could
  // show the cleared list. Waiting for the next frame lets it see the finished one.
  EXPECT_EQ(section->maxIter, before) << "not redrawn inside the change";
  Frames(5);
  EXPECT_EQ(section->maxIter, before - 1);
  EXPECT_EQ(section->scrollSnap->PageCount(), before - 1);
  const std::vector<int> categories = PageCategories(*section);
  // This looks for category 1, while the record above took package idx 1, so it relies on no other
  // offered package having that category.
  EXPECT_EQ(std::count(categories.begin(), categories.end(), 1), 0);
}

TEST_F(ShopCarousel, MorePackagesThanDotsShowAsManyPagesAsDots) {
  const auto* packages = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopPackage>();
  // Must come before the page opens, so that the section draws from this list. The modulo starts
  // the table again when it has fewer than kDots + 2 rows, so the same package may be listed
  // twice. The list holds pointers to the table's own rows.
  Shop().ActivePackages.Clear();
  for (int i = 0; i < ShopContentsPackage::kDots + 2; ++i) {
    Shop().ActivePackages.Add(
        &packages->DataList()[static_cast<std::size_t>(i) % packages->DataList().size()]);
  }
  ShopContentsPackage* section = OpenCarousel();
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->maxIter, ShopContentsPackage::kDots);
  EXPECT_EQ(section->scrollSnap->PageCount(), ShopContentsPackage::kDots);
  // These 186 frames and the one from opening pass the first turn at 181 but not the second at
  // 362.
  Seconds(3.1f);
  EXPECT_EQ(CurrentPage(*section), 1);
}

TEST_F(ShopCarousel, NoPackageOnSaleHidesTheSection) {
  Shop().ActivePackages.Clear();
  PageShop* page = OpenShop();
  // The section object is still found in the page's contents when there is nothing to sell; only
  // its visibility changes.
  auto* section = Section<ShopContentsPackage>(page, Section::Package);
  ASSERT_NE(section, nullptr);
  EXPECT_FALSE(Shown(section));
}

TEST_F(ShopCarousel, APageBuyButtonOpensThePackagePageForItsRowFromTheShop) {
  ShopContentsPackage* section = OpenCarousel();
  ASSERT_NE(section, nullptr);
  ASSERT_FALSE(section->packageList.empty());
  PackageComponent* first = section->packageList.front().second.Get();
  ASSERT_NE(first, nullptr);
  Tap(first->BuyBtn.Get());
  Settle();
  PagePackage* page = Screens().GetUI<PagePackage>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsOpen());
  // Compared with the tapped component and not with a fixed idx, because which package comes first
  // depends on the table and the current offers.
  EXPECT_EQ(page->PackageIdx, first->PackageIdx());
  EXPECT_EQ(page->Location, ShopSystem::InAppPurchaseLocation::shop);
}

}  // namespace
