// Pictures of the shop as the player sees it: the page scrolled to each section, the package
// page and the result of a purchase, each checked where its parts must stand.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "shop_fixture.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/shop/package_component.h"
#include "ui/screens/shop/popup_purchase_done.h"
#include "ui/screens/shop/shop_contents.h"

namespace {

using Section = PageShop::ShopContentsType;

// Below the page's header: where the scroll shows the sections.
constexpr float kScrollTop = 150.0f;

class ShopShots : public shop_testing::ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    User().Cash.Set(1234);
    User().PiggyCash = 420;
    Machines(3);
    // Signed in: the save goes up after a purchase without asking, so the result stands alone.
    Shop().hooks.isSignedIn = [] { return true; };
    Shop().hooks.uploadSave = [] {};
  }
  // The text is written, all of it inside its box.
  void ExpectTextIn(const screentest::Picture& shot, const engine::Text* text,
                    const engine::Image* under) {
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->String().empty());
    EXPECT_EQ(text->String().find("empty!!"), std::string::npos) << text->String();
    EXPECT_TRUE(TextFits(shot, text, under)) << text->String();
  }
};

struct SectionShot {
  const char* name;
  Section section;
  // The section's title text, when it has one.
  bool titled;
};

TEST_F(ShopShots, ThePageScrolledToEachSectionShowsThatSection) {
  const SectionShot shots[] = {
      {"shop_suitcases", Section::Suitcase, true}, {"shop_revenue", Section::Revenue, false},
      {"shop_packages", Section::Package, true},   {"shop_piggybank", Section::PiggyBank, true},
      {"shop_boosts", Section::Boost, true},       {"shop_gems", Section::Gem, true},
  };
  for (const SectionShot& s : shots) {
    SCOPED_TRACE(s.name);
    PageShop* page = OpenShop(s.section);
    ASSERT_NE(page, nullptr);
    Frames(90);  // the glide has ended
    const screentest::Picture shot = Shoot(s.name);
    ASSERT_TRUE(shot.Loaded());
    const IShopContents* section = page->contents[static_cast<std::size_t>(s.section)].Get();
    ASSERT_TRUE(Shown(section));
    const auto* card = section->Owner().GetComponent<engine::Image>();
    const std::optional<engine::Rect> box = Place(card);
    ASSERT_TRUE(box.has_value());
    // The section stands in the scroll's view, its top not under the header.
    EXPECT_GE(box->y, kScrollTop - 1.0f);
    EXPECT_LT(box->y, 1280.0f - 200.0f);
    if (s.titled) {
      const engine::SceneObject* band = section->Owner().FindChild("Title");
      ASSERT_NE(band, nullptr);
      const auto* title = band->FindChild("Text")->GetComponent<engine::Text>();
      ExpectTextIn(shot, title, band->GetComponent<engine::Image>());
    }
    // The header's gems, on their pill.
    ExpectTextIn(shot, page->CashText.Get(),
                 page->CashText->Owner().Parent()->GetComponent<engine::Image>());
    page->Hide();
    Settle();
  }
}

TEST_F(ShopShots, ThePackagePageAndThePurchaseResult) {
  PagePackage* page = Open<PagePackage>(
      [](PagePackage* p) { p->Show(ShopSystem::InAppPurchaseLocation::shop, 1); });
  ASSERT_NE(page, nullptr);
  Settle();
  PackageComponent* view = page->Package.Get();
  ASSERT_NE(view, nullptr);
  const screentest::Picture pageShot = Shoot("package_page");
  ASSERT_TRUE(pageShot.Loaded());
  const auto* buy = view->BuyBtn->Owner().GetComponent<engine::Image>();
  ExpectTextIn(pageShot, view->PriceText.Get(), buy);
  ExpectTextIn(pageShot, view->PackageName.Get(),
               view->PackageName->Owner().Parent()->GetComponent<engine::Image>());
  for (const auto& cell : view->Items) {
    EXPECT_TRUE(Shown(cell.Get()));
    EXPECT_TRUE(
        Drawn(pageShot, cell->Owner().GetComponent<engine::Image>(), screens_testing::kFloor));
  }
  // The costume card wears its grade's colour, not the plain cell's.
  const ItemArticle& costume = *view->Items[2];
  ASSERT_TRUE(Shown(costume.CostumeRoot.Get()));
  EXPECT_TRUE(Drawn(pageShot, costume.CostumeIcon.Get(), costume.CostumeFrame->Color()));

  Tap(view->BuyBtn.Get());
  Answer();
  auto* result = Screens().GetUI<PopupPurchaseDone>();
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(result->IsOpen());
  const screentest::Picture resultShot = Shoot("purchase_done");
  ASSERT_TRUE(resultShot.Loaded());
  const engine::SceneObject& panel = *result->Owner().FindChild("Panel");
  const auto* panelImage = panel.GetComponent<engine::Image>();
  int cells = 0;
  for (const ItemArticle* cell : result->Root->GetComponentsInChildren<ItemArticle>(false)) {
    ++cells;
    const std::optional<engine::Rect> box = Place(cell->Owner().GetComponent<engine::Image>());
    ASSERT_TRUE(box.has_value());
    const std::optional<engine::Rect> within = Place(panelImage);
    ASSERT_TRUE(within.has_value());
    EXPECT_GE(box->x, within->x);
    EXPECT_LE(box->XMax(), within->XMax());
  }
  EXPECT_EQ(cells, 3);
  ExpectTextIn(resultShot,
               result->Owner().FindChild("Panel/Header/Title")->GetComponent<engine::Text>(),
               panel.FindChild("Header")->GetComponent<engine::Image>());
}

}  // namespace
