#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/widgets/text.h"
#include "event_shop_fixture.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "platform/in_app_purchase_manager.h"
#include "platform/plugin_system.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/framework/ui_system.h"

namespace {

using event_shop_testing::BootedGame;
using event_shop_testing::FolderFiles;
using event_shop_testing::ReadFolder;
using Location = ShopSystem::InAppPurchaseLocation;

constexpr int kCurrency = static_cast<int>(Config::RewardType::Currency);
constexpr int kGemId = static_cast<int>(Config::CurrencyID::Cash);

// The shipped first gem pack: its product id and its gems.
struct GemPack {
  std::string productId;
  int gems = 0;
};

GemPack FirstGemPack() {
  const auto* packs = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopCurrency>();
  const auto& row = packs->DataList().front();
  return {row.product_id(), row.gem_count()};
}

// What a screen's success action does: grant the pack's gems and ask for a save.
struct Outcome {
  int successes = 0;
  int failures = 0;
};

class ShopPurchase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.Root().InAppPurchaseManager.Get() != nullptr);
    ASSERT_TRUE(game.Root().InAppPurchaseManager->IsInitialized());
    pack = FirstGemPack();
  }
  void Buy(Outcome& outcome, std::function<void()> grant = {}) {
    game.Shop().InappPurchase(
        pack.productId, 1, Location::shop,
        [this, &outcome, grant] {
          ++outcome.successes;
          game.User().SetReward(kCurrency, kGemId, engine::BigInteger(pack.gems), true);
          if (grant) {
            grant();
          }
        },
        [&outcome] { ++outcome.failures; });
  }
  int Bought(const std::string& id) {
    const auto& ids = game.User().BuyInappIds;
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
  }

  BootedGame game;
  GemPack pack;
};

struct PurchaseCase {
  const char* name;
  std::optional<services::StoreOutcome> outcome;  // empty: the product is not in the store
  bool granted;
};

TEST_F(ShopPurchase, EachResultEndsThePurchaseOnceAndGrantsOnlyOnSuccess) {
  const PurchaseCase cases[] = {
      {"success", services::StoreOutcome::Success, true},
      {"cancelled by the player", services::StoreOutcome::Cancel, false},
      {"payment declined", services::StoreOutcome::Fail, false},
      {"unknown product", std::nullopt, false},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int gems = game.User().Cash.Value();
    Outcome outcome;
    if (c.outcome) {
      game.Store().PushOutcome(*c.outcome);
      Buy(outcome);
    } else {
      game.Shop().InappPurchase(
          "not_sold_here", 1, Location::popup, [&outcome] { ++outcome.successes; },
          [&outcome] { ++outcome.failures; });
    }
    game.Frames(3);
    EXPECT_EQ(game.Shop().state, ShopSystem::ShopState::None);
    EXPECT_EQ(outcome.successes, c.granted ? 1 : 0);
    EXPECT_EQ(outcome.failures, c.granted ? 0 : 1);
    EXPECT_EQ(game.User().Cash.Value(), gems + (c.granted ? pack.gems : 0));
    EXPECT_EQ(Bought(pack.productId), 1) << "bought once, listed once";
    EXPECT_TRUE(game.User().GrantedPurchases.empty());
  }
  // Nothing is left waiting in the store.
  const auto product = game.Store().GetProduct(pack.productId);
  ASSERT_TRUE(product);
  EXPECT_FALSE(product->hasReceipt);
}

TEST_F(ShopPurchase, ASecondRequestWhileOneRunsIsRefusedAndTheFirstStillAnswers) {
  Outcome first;
  Outcome second;
  Buy(first);
  EXPECT_EQ(game.Shop().state, ShopSystem::ShopState::Purchasing);
  Buy(second);
  EXPECT_EQ(second.failures, 1);
  EXPECT_EQ(game.Shop().state, ShopSystem::ShopState::Purchasing);
  game.Frames(3);
  EXPECT_EQ(first.successes, 1);
  EXPECT_EQ(first.failures, 0);
  EXPECT_EQ(second.successes, 0);
  EXPECT_EQ(game.Shop().state, ShopSystem::ShopState::None);
}

TEST_F(ShopPurchase, TheGrantIsOnDiskBeforeTheStoreIsToldAndNoPromptIsNeededWhenSignedIn) {
  bool uploaded = false;
  game.Shop().hooks.isSignedIn = [] { return true; };
  game.Shop().hooks.uploadSave = [&uploaded] { uploaded = true; };
  std::optional<bool> storeHadItPending;
  Outcome outcome;
  Buy(outcome, [this, &storeHadItPending] {
    storeHadItPending = game.Store().GetProduct(pack.productId)->hasReceipt;
  });
  game.Frames(3);
  EXPECT_EQ(storeHadItPending, true);
  EXPECT_TRUE(uploaded);
  EXPECT_EQ(outcome.successes, 1);
  EXPECT_FALSE(game.Store().GetProduct(pack.productId)->hasReceipt);
}

TEST_F(ShopPurchase, OnlyASignedOutBuyerIsAskedToSaveTheirData) {
  bool dataSaveOpened = false;
  game.Shop().hooks.openDataSave = [&dataSaveOpened] { dataSaveOpened = true; };
  auto& login = game.Root().PluginSystem().LoginProp;
  ASSERT_NE(login, nullptr);

  // Signed in through the login wrapper: the grant is saved, no prompt.
  login->fUser = services::CloudUser{"player-1"};
  Outcome signedIn;
  Buy(signedIn);
  game.Frames(10);
  ASSERT_EQ(signedIn.successes, 1);
  EXPECT_EQ(game.Root().UISystem().GetOpenPopupLastUI(), nullptr);

  login->fUser.reset();
  Outcome signedOut;
  Buy(signedOut);
  game.Frames(10);
  ASSERT_EQ(signedOut.successes, 1);
  auto* popup = dynamic_cast<PopupMessage*>(game.Root().UISystem().GetOpenPopupLastUI());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->textTitle->String(), "Save data");
  EXPECT_EQ(popup->textMessage->String(), "Your purchase is being saved.");
  popup->OnClickYes();
  EXPECT_TRUE(dataSaveOpened);
}

// A crash at two moments of a purchase, then a start on what the crash left behind.
TEST(ShopPurchaseCrash, ACrashBeforeOrAfterTheSaveNeitherLosesNorRepeatsTheGrant) {
  FolderFiles beforeSave;  // inside the grant: the store has the purchase, the save not
  FolderFiles afterSave;   // the grant saved, the store not yet told
  int gemsBefore = 0;
  int packGems = 0;
  {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    const GemPack pack = FirstGemPack();
    packGems = pack.gems;
    game.User().Save(true);
    gemsBefore = game.User().Cash.Value();
    game.Shop().InappPurchase(pack.productId, 1, Location::shop, [&] {
      game.User().SetReward(kCurrency, kGemId, engine::BigInteger(pack.gems), true);
      beforeSave = ReadFolder(game.boot.data.Path());
    });
    game.Frames(1);
    afterSave = ReadFolder(game.boot.data.Path());
    // The store's ledger as it was before the confirmation.
    afterSave["store_ledger.json"] = beforeSave["store_ledger.json"];
  }
  struct Crash {
    const char* name;
    FolderFiles* files;
  };
  for (const Crash& crash :
       {Crash{"before the save", &beforeSave}, Crash{"after it", &afterSave}}) {
    SCOPED_TRACE(crash.name);
    FolderFiles next;
    {
      BootedGame restarted(crash.files);
      ASSERT_TRUE(restarted.booted);
      EXPECT_EQ(restarted.User().Cash.Value(), gemsBefore + packGems);
      EXPECT_TRUE(restarted.User().GrantedPurchases.empty());
      restarted.User().Save(true);
      next = ReadFolder(restarted.boot.data.Path());
    }
    // And once more: the store has forgotten it, so nothing comes again.
    BootedGame again(&next);
    ASSERT_TRUE(again.booted);
    EXPECT_EQ(again.User().Cash.Value(), gemsBefore + packGems);
  }
}

TEST(ShopPurchaseRestart, AnOwnedNoAdsPackageIsNotPaidAgainWhenTheStoreHandsItOverAtStart) {
  FolderFiles files;
  int gems = 0;
  {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    game.Shop().InappPurchase(
        Varnholt::InAppPurchaseManager::NoAds_productID, 2, Location::shop, [&game] {
          // The package's own grant: no-ads and 200 gems.
          game.User().SetReward(99, 0, engine::BigInteger(1), false);
          game.User().SetReward(kCurrency, kGemId, engine::BigInteger(200), false);
        });
    game.Frames(3);
    ASSERT_TRUE(game.Shop().NoAds);
    gems = game.User().Cash.Value();
    game.User().Save(true);
    files = ReadFolder(game.boot.data.Path());
  }
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    BootedGame game(&files);
    ASSERT_TRUE(game.booted);
    EXPECT_TRUE(game.Shop().NoAds);
    EXPECT_EQ(game.User().Cash.Value(), gems);
    game.User().Save(true);
    files = ReadFolder(game.boot.data.Path());
  }
}

}  // namespace
