#include "ui/framework/popups/popup_insufficient.h"

#include <gtest/gtest.h>

#include "ui/framework/popups/popup_test_fixture.h"
#include "ui/screens/collection/page_shop.h"

namespace {

using popuptest::PopupTest;
using Section = PageShop::ShopContentsType;

class PopupInsufficientTest : public PopupTest {};

TEST_F(PopupInsufficientTest, ShopButtonLeadsToTheGemSection) {
  struct Case {
    const char* what;
    bool shopOpenBehind;
  };
  const Case cases[] = {
      {"shop not open: it opens on the gems", false},
      {"shop open behind: scrolled back to the gems, not reopened", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageShop* shop = nullptr;
    if (c.shopOpenBehind) {
      shop = Open<PageShop>([](PageShop* page) { page->FocusContents = Section::Boost; });
      Settle();
      ASSERT_EQ(shop->ScrolledSection(), Section::Boost);
    }
    const int buildsBefore = shopBuilds;
    int closes = 0;
    PopupInsufficient* popup = Open<PopupInsufficient>({}, [&closes] { ++closes; });
    Settle();
    ASSERT_TRUE(Visible(popup));

    Tap(*popup->GoShopBtn);
    Frames(2);
    Settle();
    shop = screens.GetUI<PageShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Visible(shop));
    EXPECT_EQ(shop->FocusContents, Section::Gem);
    EXPECT_EQ(shop->ScrolledSection(), Section::Gem);
    EXPECT_EQ(shopBuilds, buildsBefore + (c.shopOpenBehind ? 0 : 1));
    EXPECT_FALSE(Visible(popup));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(screens.GetOpenPopupCount(), 0);

    shop->Hide();
    Settle();
    EXPECT_EQ(shop->FocusContents, Section::None);
  }
}

TEST_F(PopupInsufficientTest, Screenshot) {
  Open<PopupInsufficient>();
  Settle();
  Screenshot("popup_insufficient.png");
}

}  // namespace
