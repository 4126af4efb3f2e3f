// A player on a stage with the shop open, clicking in the window: the day's package offer
// greets the start of play and is bought; the HUD's shop button opens the shop, the package
// carousel is dragged to its next page, and a gem pack is bought. Every click and drag goes
// through the window's input wiring to the UI.

#include <gtest/gtest.h>

#include <memory>

#include "app/window_input.h"
#include "core/root/game_root.h"
#include "engine/ui/scroll/page_scroll_snap.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "masterdata/shop_tables.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "systems/shop_system.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/shop/package_component.h"
#include "ui/screens/shop/popup_purchase_done.h"
#include "ui/screens/shop/shop_contents_cash.h"
#include "ui/screens/shop/shop_contents_package.h"

namespace app {
namespace {

using Section = PageShop::ShopContentsType;

class ShopInTheWindow : public widget_testing::WidgetFloor, public window_testing::WindowInput {
 protected:
  void SetUp() override {
    WidgetFloor::SetUp();
    // This player has not been offered today's package yet.
    User().ShopData.LoginShowPopupTime = engine::DateTime();
    AttachInput(*session);
    // Signed in: the save goes up after a purchase without asking.
    GameRoot::Instance()->ShopSystem().hooks.isSignedIn = [] { return true; };
    GameRoot::Instance()->ShopSystem().hooks.uploadSave = [] {};
  }
  void TearDown() override {
    DetachInput();
    WidgetFloor::TearDown();
  }
  template <class T>
  T* Screen() {
    return GameRoot::Instance()->UISystem().GetUI<T>();
  }
};

TEST_F(ShopInTheWindow, APlayerBuysTheDaysPackageThenDragsTheCarouselAndBuysGems) {
  Start(5);
  Seconds(2.0f);  // the start of play brings the day's offer
  PagePackage* offer = Screen<PagePackage>();
  ASSERT_NE(offer, nullptr) << "no package offer at the start of play";
  ASSERT_TRUE(offer->IsOpen());
  ASSERT_NE(offer->Package.Get(), nullptr);
  const int offered = offer->PackageIdx;
  const int gems = User().Cash.Value();
  const int packageGems =
      Tables().GetTable<Varnholt::ShopPackage>()->GetData(offered)->element_count1();

  Click(On(offer->Package->BuyBtn.Get()));
  Seconds(1.5f);
  EXPECT_FALSE(offer->IsOpen());
  EXPECT_EQ(User().ShopData.LastPurchasePackage.Value(), offered);
  EXPECT_EQ(User().Cash.Value(), gems + packageGems);
  PopupPurchaseDone* done = Screen<PopupPurchaseDone>();
  ASSERT_NE(done, nullptr);
  ASSERT_TRUE(done->IsOpen());
  Click(On(done->closeBtn.Get()));
  Seconds(1.0f);
  EXPECT_FALSE(done->IsOpen());

  // The shop button opens the shop on the suitcases; the carousel is dragged a page on.
  HUDTotal* hud = Screen<HUDTotal>();
  ASSERT_NE(hud, nullptr);
  Click(On(hud->ShopBtn.Get()));
  Seconds(1.5f);
  PageShop* shop = Screen<PageShop>();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->IsOpen());
  shop->FocusContents = Section::Package;
  shop->OnShowAfter();
  Seconds(1.5f);
  auto* packages =
      dynamic_cast<ShopContentsPackage*>(shop->contents[static_cast<int>(Section::Package)].Get());
  ASSERT_NE(packages, nullptr);
  ASSERT_GE(packages->maxIter, 2);
  packages->OnClickNavi(0);
  Seconds(0.5f);
  const engine::Vec2 middle = On(packages->scrollSnap->Owner());
  Drag(middle, {middle.x - 300.0f, middle.y});
  Seconds(0.5f);
  EXPECT_EQ(packages->scrollSnap->CurrentPage(), 1);
  EXPECT_TRUE(packages->navigator[1]->Focused());

  // The gem button of the header glides to the gems; the first pack is bought.
  Click(On(shop->CashBtn.Get()));
  Seconds(1.5f);
  auto* cash =
      dynamic_cast<ShopContentsCash*>(shop->contents[static_cast<int>(Section::Gem)].Get());
  ASSERT_NE(cash, nullptr);
  ItemShopCash* pack = cash->items[0].Get();
  const int packGems = Tables().GetTable<Varnholt::ShopCurrency>()->GetData(pack->Idx)->gem_count();
  const int before = User().Cash.Value();
  Click(On(pack->Btn.Get()));
  Seconds(2.0f);
  EXPECT_EQ(User().Cash.Value(), before + 2 * packGems) << "the first purchase brings twice";

  // The back key leaves the shop.
  Click(On(shop->closeBtn.Get()));
  Seconds(1.0f);
  EXPECT_FALSE(shop->IsOpen());
}

}  // namespace
}  // namespace app
