/*
 * Buys products in a booted game and checks that each payment is granted once, through refusals,
 * crashes, restarts and restores. The success or failure of an accepted request arrives in later
 * frames, so the tests step frames before they look at the results. A purchase leaves its traces
 * in the save, with a mark for the grant, and in the purchase ledger. The crash tests combine
 * copies of those files from different moments and boot a new game on them.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/test_files.h"
#include "engine/ui/widgets/text.h"
#include "event_shop_fixture.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "platform/in_app_purchase_manager.h"
#include "platform/plugin_system.h"
#include "platform/vh_cloud_data_prop.h"
#include "playerdata/save/save_codec.h"
#include "services/store/purchase_ledger.h"
#include "systems/boost_system.h"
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

// The tables must be loaded, so a game has to be booted first. The values are copied, so the
// result can outlive that game.
GemPack FirstGemPack() {
  const auto* packs = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopCurrency>();
  const auto& row = packs->DataList().front();
  return {row.product_id(), row.gem_count()};
}

// What a screen's success action does: grant the pack's gems and ask for a save.
struct Outcome {
  // Counts and not flags, so that a callback that runs twice is noticed.
  int successes = 0;
  int failures = 0;
};

class ShopPurchase : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests use the game, the manager
  // and the pack without checking them again.
  void SetUp() override {
    ASSERT_TRUE(game.booted);
    ASSERT_TRUE(game.Root().InAppPurchaseManager.Get() != nullptr);
    ASSERT_TRUE(game.Root().InAppPurchaseManager->IsInitialized());
    pack = FirstGemPack();
  }
  // The callbacks keep a reference to the outcome, so it has to live until the frames that finish
  // the purchase have run. The optional grant runs inside the success action, after the pack's
  // plain gems are credited.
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
  // The cases share one game, and success has to come first: the product is then listed once, and
  // the same check after the three failing cases shows that they neither remove nor repeat it.
  // With a failing case first, the count would still be 0.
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
    // The shop has to be idle again, or the next round's request would be refused.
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
  // The refusal is answered inside the call, before any frame runs, and it leaves the running
  // purchase's state alone.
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
  // Empty means that the grant did not run, which fails the check below just as false does.
  std::optional<bool> storeHadItPending;
  Outcome outcome;
  Buy(outcome, [this, &storeHadItPending] {
    // Read during the grant: the store must still hold the receipt then, so that a crash at this
    // moment leaves a purchase it can deliver again. After the frames the receipt is gone.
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

  // Between the two purchases just the login changes, so the prompt comes from being signed out.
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

TEST_F(ShopPurchase, OnlyTheFirstPurchaseEverIsReportedAsTheFirstAndEachIsCounted) {
  for (int i = 0; i < 2; ++i) {
    Outcome outcome;
    Buy(outcome);
    game.Frames(3);
    ASSERT_EQ(outcome.successes, 1);
  }
  std::vector<std::string> sent;
  std::vector<int> counts;
  std::ifstream in(game.boot.data.Path() / "analytics.jsonl");
  std::string text;
  while (std::getline(in, text)) {
    const auto line = nlohmann::json::parse(text, nullptr, false);
    const std::string event = line.value("event", "");
    const std::string service = line.value("service", "");
    // A search from position 0 is a prefix test. Attribution events go into the same list under
    // their own label, so the expected list checks the order across both services.
    if (service == "usage" && event.rfind("m_purchase", 0) == 0) {
      sent.push_back(event);
      for (const auto& parameter : line.value("parameters", nlohmann::json::array())) {
        if (event == "m_purchase_inapp" && parameter.value("key", "") == "count") {
          counts.push_back(parameter.value("int", -1));
        }
      }
    } else if (service == "attribution" && event == "purchase") {
      sent.push_back("attribution purchase");
    }
  }
  // The two rounds match except for m_purchase_first, which the second lacks; the count goes on
  // from 1 to 2.
  const std::vector<std::string> expected = {
      "m_purchase_popup", "m_purchase_inapp", "m_purchase_first",    "attribution purchase",
      "m_purchase_popup", "m_purchase_inapp", "attribution purchase"};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(counts, (std::vector<int>{1, 2}));
}

// The hooks as the booted game sets them: nothing here replaces them.
TEST_F(ShopPurchase, ASignedInBuyersPurchaseReachesTheCloudCopyInTheBootedGame) {
  auto& login = *game.Root().PluginSystem().LoginProp;
  login.Login(VhPlatformLoginProp::LoginPlatformType::Google, {});
  game.Frames(5);
  ASSERT_TRUE(login.fUser);
  Outcome outcome;
  Buy(outcome);
  game.Frames(5);
  ASSERT_EQ(outcome.successes, 1);
  std::optional<services::CloudGetResult> read;
  game.boot.bundle->Cloud().GetDocument(
      "USERDATA/" + login.fUser->userId,
      [&read](services::CloudGetResult result) { read = std::move(result); });
  game.Frames(2);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->status, services::CloudStatus::Ok);
  std::string why;
  // Unpacks the cloud document down to the player state. Its cash equals the live balance if the
  // upload was made after the grant; a copy from before it would be short by the pack's gems.
  const auto bytes = VhCloudDataProp::SaveBytesOf(read->document, &why);
  ASSERT_TRUE(bytes) << why;
  const auto state = save_codec::Decode(*bytes).state;
  ASSERT_TRUE(state);
  EXPECT_EQ(state->cash, game.User().Cash.Value()) << "the copy holds the purchase";
}

TEST_F(ShopPurchase, ASignedOutBuyersYesOpensTheDataSavePopupOfTheBootedGame) {
  std::vector<bool> opened;
  Outcome outcome;
  Buy(outcome);
  game.Frames(10);
  auto* popup = dynamic_cast<PopupMessage*>(game.Root().UISystem().GetOpenPopupLastUI());
  ASSERT_NE(popup, nullptr);
  popup->OnClickYes();  // no data-save popup yet: the miss is logged, nothing breaks
  game.Frames(10);

  game.Root().screens.openDataSave = [&opened](bool autoSave) { opened.push_back(autoSave); };
  Buy(outcome);
  game.Frames(10);
  popup = dynamic_cast<PopupMessage*>(game.Root().UISystem().GetOpenPopupLastUI());
  ASSERT_NE(popup, nullptr);
  popup->OnClickYes();
  EXPECT_EQ(opened, std::vector<bool>{true}) << "opened with its autoSave flag";
  // The handler refers to a local list, and the game outlives the test body.
  game.Root().screens.openDataSave = {};
}

// The ledger of a crashed run's files moved on to `state`, as the run got that far.
FolderFiles WithLedgerAt(FolderFiles files, services::LedgerState state) {
  // The ledger works on a file, so the bytes go out to a scratch folder and come back. The
  // parameter is a copy, so the caller's files stay as they were.
  engine::testing::TempFolder scratch;
  const auto file = scratch.Path() / "purchases.sqlite";
  // The unnamed stream closes at the end of this statement, so the bytes are written before the
  // ledger opens the file.
  std::ofstream(file, std::ios::binary) << files["purchases.sqlite"];
  {
    // The inner block closes the ledger before its file is read back, so that the new state is in
    // the copy.
    services::PurchaseLedger ledger(file);
    for (const auto& entry : ledger.Entries()) {
      ledger.Advance(entry.transactionId, state);
    }
  }
  files["purchases.sqlite"] = ReadFolder(scratch.Path())["purchases.sqlite"];
  return files;
}

// A crash at each step of a purchase, then a start on what the crash left behind: the pack is
// paid once, granted once, and the store is told.
TEST(ShopPurchaseCrash, ACrashAtAnyStepNeitherLosesNorRepeatsTheGrant) {
  FolderFiles beforeGrant;  // paid: the store has it pending, the save not
  FolderFiles afterSave;    // the grant saved with its mark, the ledger not told
  FolderFiles afterMark;    // the mark gone again from the save, the ledger saved
  int gemsBefore = 0;
  int packGems = 0;
  {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    const GemPack pack = FirstGemPack();
    // The pack's first purchase, granted as the gem section grants it.
    packGems = ShopSystem::GemPackGems(pack.gems, true);
    // Puts the starting balance on disk, so that a boot from the copy taken before the grant loads
    // exactly this amount.
    game.User().Save(true);
    gemsBefore = game.User().Cash.Value();
    game.Shop().InappPurchase(pack.productId, 1, Location::shop, [&] {
      // The first step of the success action: the payment is taken, and the copy is made before
      // SetReward changes the balance.
      beforeGrant = ReadFolder(game.boot.data.Path());
      game.User().SetReward(kCurrency, kGemId, engine::BigInteger(packGems), true);
    });
    game.Frames(1);
    afterSave = ReadFolder(game.boot.data.Path());
    // The save of this moment is paired with the earlier ledger: the save knows of the grant, the
    // ledger does not.
    afterSave["purchases.sqlite"] = beforeGrant["purchases.sqlite"];
    game.Frames(60);  // the debounced save after the mark is dropped
    afterMark = ReadFolder(game.boot.data.Path());
    afterMark["purchases.sqlite"] = beforeGrant["purchases.sqlite"];
  }
  struct Crash {
    const char* name;
    FolderFiles files;
  };
  // What has to stop a second grant differs by case: in the third it is the mark in the save, in
  // the fourth the ledger's Saved state alone, as the mark is gone. In the second the ledger says
  // Granted while the save has no gems, so they must be given again.
  const Crash crashes[] = {
      {"paid, before the grant", beforeGrant},
      {"granted in memory, before the save",
       WithLedgerAt(beforeGrant, services::LedgerState::Granted)},
      {"saved, before the ledger heard of it", afterSave},
      {"saved and marked so, before the store was told",
       WithLedgerAt(afterMark, services::LedgerState::Saved)},
      {"confirmed, before the save without the mark",
       WithLedgerAt(afterSave, services::LedgerState::Confirmed)},
  };
  for (const Crash& crash : crashes) {
    SCOPED_TRACE(crash.name);
    FolderFiles next;
    {
      BootedGame restarted(&crash.files);
      ASSERT_TRUE(restarted.booted);
      // The balance is the same for every case: short by packGems would be a lost grant, over by
      // packGems a repeated one.
      EXPECT_EQ(restarted.User().Cash.Value(), gemsBefore + packGems);
      EXPECT_TRUE(restarted.User().GrantedPurchases.empty());
      const auto entries = restarted.boot.bundle->Purchases().Entries();
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(entries[0].state, services::LedgerState::Confirmed);
      restarted.User().Save(true);
      next = ReadFolder(restarted.boot.data.Path());
    }
    // And once more: the store has forgotten it, so nothing comes again.
    BootedGame again(&next);
    ASSERT_TRUE(again.booted);
    EXPECT_EQ(again.User().Cash.Value(), gemsBefore + packGems);
  }
}

TEST(ShopPurchaseRestart, TheOldJsonLedgerIsMovedIntoTheNewOneAndItsPendingPurchaseGranted) {
  GemPack pack;
  int freshGems = 0;
  {
    BootedGame game;
    pack = FirstGemPack();
    // A new game's balance is the baseline, because the second game is given no save, just the old
    // ledger.
    freshGems = game.User().Cash.Value();
  }
  FolderFiles files;
  files["store_ledger.json"] =
      R"({"version": 1, "transactions": [{"transaction_id": "local-old", "order_id": "o",)"
      R"( "product_id": ")" +
      pack.productId + R"(", "type": "consumable", "state": "pending"}]})";
  BootedGame game(&files);
  ASSERT_TRUE(game.booted);
  // Never bought before: its first-purchase gems.
  EXPECT_EQ(game.User().Cash.Value(), freshGems + ShopSystem::GemPackGems(pack.gems, true));
  const auto entry = game.boot.bundle->Purchases().Find("local-old");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->state, services::LedgerState::Confirmed);
  // The old file must be gone, or a later start could import the purchase again.
  EXPECT_FALSE(std::filesystem::exists(game.boot.data.Path() / "store_ledger.json"));
}

TEST(ShopPurchaseRestart, TheDoubleRevenueOwnedAtStartDoublesTheRevenueWithoutAnyScreen) {
  FolderFiles files;
  {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    game.Shop().InappPurchase(Varnholt::InAppPurchaseManager::MultiRevenue_productID, 99999,
                              Location::shop, {});
    game.Frames(3);
    game.User().Save(true);
    files = ReadFolder(game.boot.data.Path());
  }
  // The save lost (a fresh device copy of the store's records): the store's replay alone
  // brings it back.
  files.erase("Master.dat");
  // Both files go, so that nothing but the store's records can tell that the product is owned.
  files.erase("Master.dat.lastgood");
  BootedGame game(&files);
  ASSERT_TRUE(game.booted);
  EXPECT_EQ(game.Root().BoostSystem().multiRevenue.Value(), 2);
  EXPECT_EQ(game.Root().UISystem().GetOpenPopupCount(), 0);
}

TEST(ShopPurchaseRestore, RestoringTwiceGrantsNoAdsOnceAndRefundsOnce) {
  FolderFiles files;
  {
    BootedGame game;
    ASSERT_TRUE(game.booted);
    game.Shop().InappPurchase(Varnholt::InAppPurchaseManager::NoAds_productID, 2, Location::shop,
                              {});
    game.Frames(3);
    files = ReadFolder(game.boot.data.Path());
  }
  files.erase("Master.dat");
  files.erase("Master.dat.lastgood");
  BootedGame game(&files);
  ASSERT_TRUE(game.booted);
  auto* manager = game.Root().InAppPurchaseManager.Get();
  ASSERT_NE(manager, nullptr);
  std::vector<Varnholt::InAppPurchaseManager::Result> results;
  for (int i = 0; i < 2; ++i) {
    // Both requests are made before a frame is stepped, and each must still get its own answer.
    manager->RestorePurchase(
        [&results](Varnholt::InAppPurchaseManager::Result r) { results.push_back(r); });
  }
  game.Frames(3);
  EXPECT_EQ(results, std::vector<Varnholt::InAppPurchaseManager::Result>(
                         2, Varnholt::InAppPurchaseManager::Result::Success));
  EXPECT_TRUE(game.Shop().NoAds);
  EXPECT_EQ(game.User().GetRecordCount(Config::RecordCountKeys::PurchaseNoAdsRefundAbility7), 1);
  const auto& ids = game.User().BuyInappIds;
  EXPECT_EQ(std::count(ids.begin(), ids.end(), Varnholt::InAppPurchaseManager::NoAds_productID), 1);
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
    // Taken after the purchase, so it already holds the 200 gems; a repeated grant at a start
    // would show as 200 more.
    gems = game.User().Cash.Value();
    game.User().Save(true);
    files = ReadFolder(game.boot.data.Path());
  }
  // Each start boots from the files the previous one saved, so a repeat that shows up just at the
  // second start is caught too.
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
