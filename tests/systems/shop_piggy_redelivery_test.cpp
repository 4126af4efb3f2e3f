// The piggy bank bought and the game killed before its gems were saved: the next start pays
// them out once.

#include <gtest/gtest.h>

#include <string>

#include "event_shop_fixture.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "services/store/purchase_ledger.h"

namespace {

using event_shop_testing::BootedGame;
using event_shop_testing::FolderFiles;
using event_shop_testing::ReadFolder;

TEST(ShopPiggyRedelivery, APaidPiggyBankLostInACrashIsPaidOutOnceAtTheNextStart) {
  constexpr int kContent = 350;
  FolderFiles paid;
  int gemsBefore = 0;
  {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    game.User().PiggyCash = kContent;
    game.User().Save(true);
    gemsBefore = game.User().Cash.Value();
    const std::string product = Varnholt::Tables::Instance()
                                    ->GetTable<Varnholt::ShopEtc>()
                                    ->GetData(ShopSystem::PiggyBank)
                                    ->product_id();
    // The store has taken the money; the game dies before its success action runs.
    game.Shop().InappPurchase(product, ShopSystem::PiggyBank,
                              ShopSystem::InAppPurchaseLocation::shop,
                              [&] { paid = ReadFolder(game.boot.data.Path()); });
    game.Frames(3);
    ASSERT_FALSE(paid.empty());
  }
  FolderFiles next;
  {
    BootedGame restarted(&paid);
    ASSERT_TRUE(restarted.booted);
    EXPECT_EQ(restarted.User().Cash.Value(), gemsBefore + kContent);
    EXPECT_EQ(restarted.User().PiggyCash, 0);
    const auto entries = restarted.boot.bundle->Purchases().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].state, services::LedgerState::Confirmed);
    restarted.User().Save(true);
    next = ReadFolder(restarted.boot.data.Path());
  }
  BootedGame again(&next);
  ASSERT_TRUE(again.booted);
  EXPECT_EQ(again.User().Cash.Value(), gemsBefore + kContent);
}

}  // namespace
