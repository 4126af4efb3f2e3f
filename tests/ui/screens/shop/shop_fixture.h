#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/item_data.h"
#include "services/store/local_store.h"
#include "systems/shop_system.h"
#include "ui/screens/booted_screen_fixture.h"
#include "ui/screens/collection/page_shop.h"

namespace shop_testing {

// The booted game on a stage where the shop and its packages are open, with the store of this
// machine answering each purchase as told.
class ShopTest : public screens_testing::BootedScreenTest {
 protected:
  static constexpr int kStage = 5;

  void SetUp() override {
    BootedScreenTest::SetUp();
    Stage().StageIdx = kStage;
    Shop().AssignPackage();
  }

  ShopSystem& Shop() { return Root().ShopSystem(); }
  services::LocalStore& Store() { return static_cast<services::LocalStore&>(boot.bundle->Store()); }
  int Gems() { return User().Cash.Value(); }
  int Items(int idx) {
    for (const auto& item : User().ItemData) {
      if (item && item->ItemIdx == idx) {
        return item->CountProperty.Value();
      }
    }
    return 0;
  }
  bool Bought(const std::string& productId) {
    const auto& ids = User().BuyInappIds;
    return std::find(ids.begin(), ids.end(), productId) != ids.end();
  }
  std::string EtcProduct(int idx) {
    return Varnholt::Tables::Instance()->GetTable<Varnholt::ShopEtc>()->GetData(idx)->product_id();
  }
  // The purchase's answer has come and its flights have landed.
  void Answer() { Frames(90); }

  PageShop* OpenShop(PageShop::ShopContentsType focus = PageShop::ShopContentsType::None) {
    return Open<PageShop>([focus](PageShop* page) { page->FocusContents = focus; });
  }
  template <class T>
  T* Section(PageShop* page, PageShop::ShopContentsType type) {
    if (page == nullptr) {
      return nullptr;
    }
    return dynamic_cast<T*>(page->contents[static_cast<std::size_t>(type)].Get());
  }
};

}  // namespace shop_testing
