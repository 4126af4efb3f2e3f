// A gem pack paid in the store and the game killed before its gems were saved: the next start
// grants what the purchase itself would have, first-purchase gems included, and only once.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "event_shop_fixture.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "services/store/purchase_ledger.h"

namespace {

using event_shop_testing::BootedGame;
using event_shop_testing::FolderFiles;
using event_shop_testing::ReadFolder;

bool Bought(UserDataSystem& user, const std::string& productId) {
  return std::find(user.BuyInappIds.begin(), user.BuyInappIds.end(), productId) !=
         user.BuyInappIds.end();
}

TEST(ShopGemPackRedelivery, ALostPurchaseIsGrantedAsThePurchaseWouldHaveBeenAndOnlyOnce) {
  const struct {
    const char* what;
    bool boughtBefore;
    int timesTheGems;
  } cases[] = {
      {"the pack's first purchase", false, 2},
      {"a pack bought before", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FolderFiles paid;
    int gemsBefore = 0;
    std::string product;
    int packGems = 0;
    {
      BootedGame game;
      ASSERT_TRUE(game.booted);
      const auto& pack =
          Varnholt::Tables::Instance()->GetTable<Varnholt::ShopCurrency>()->DataList().back();
      product = pack.product_id();
      packGems = pack.gem_count();
      if (c.boughtBefore) {
        game.User().BuyInappIds.push_back(product);
      }
      game.User().Save(true);
      gemsBefore = game.User().Cash.Value();
      // The store has taken the money; the game dies before its success action grants.
      game.Shop().InappPurchase(product, pack.idx(), ShopSystem::InAppPurchaseLocation::shop,
                                [&] { paid = ReadFolder(game.boot.data.Path()); });
      game.Frames(3);
      ASSERT_FALSE(paid.empty());
    }
    const int expected = gemsBefore + c.timesTheGems * packGems;
    FolderFiles next;
    {
      BootedGame restarted(&paid);
      ASSERT_TRUE(restarted.booted);
      EXPECT_EQ(restarted.User().Cash.Value(), expected);
      // Recorded as bought: the pack's next purchase brings its plain gems.
      EXPECT_TRUE(Bought(restarted.User(), product));
      const auto entries = restarted.boot.bundle->Purchases().Entries();
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(entries[0].state, services::LedgerState::Confirmed);
      next = ReadFolder(restarted.boot.data.Path());
    }
    BootedGame again(&next);
    ASSERT_TRUE(again.booted);
    EXPECT_EQ(again.User().Cash.Value(), expected);
  }
}

}  // namespace
