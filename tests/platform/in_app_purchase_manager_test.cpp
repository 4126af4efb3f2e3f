/*
 * Exercises the purchase manager's handling of store deliveries, with a scripted store standing in
 * for a real one and an SQLite ledger in a temporary folder. SetUp connects store, ledger and
 * redelivery handler to the manager. A test then asks for a purchase, if it needs one, and calls
 * Deliver, which feeds a transaction straight into the manager's listener. The outcome shows in
 * four places: the processing result, the answers of the waiting purchase, the replayed list and
 * the ledger row's state.
 */
#include "platform/in_app_purchase_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/device/test_files.h"
#include "engine/log/log.h"
#include "services/store/purchase_ledger.h"

namespace {

using Manager = Varnholt::InAppPurchaseManager;
using services::LedgerState;

// A store whose deliveries the test makes, so it can hand over what a real one might.
class ScriptedStore final : public services::StoreService {
 public:
  void Initialize(std::vector<services::ProductDefinition> catalogue,
                  services::StoreListener listener) override {
    catalogue_ = std::move(catalogue);
    listener_ = std::move(listener);
    initialized_ = true;
  }
  bool IsInitialized() const override { return initialized_; }
  // Knows only the ids given to Initialize and returns nullopt for others. At most one product has
  // a receipt at a time, because Own replaces the previous id.
  std::optional<services::StoreProduct> GetProduct(const std::string& id) const override {
    for (const auto& definition : catalogue_) {
      if (definition.id == id) {
        services::StoreProduct product;
        product.id = id;
        product.type = definition.type;
        product.availableToPurchase = true;
        product.hasReceipt = owned_ == id;
        product.localizedPrice = "1,99";
        product.isoCurrencyCode = "EUR";
        return product;
      }
    }
    return std::nullopt;
  }
  std::vector<services::StoreProduct> Products() const override { return {}; }
  // Only notes the request, so the purchase stays waiting until the test calls Deliver.
  void Purchase(const std::string& productId) override { asked.push_back(productId); }
  void ConfirmPendingPurchase(const std::string& transactionId) override {
    confirmed.push_back(transactionId);
  }
  // Answers before returning, which lets a test read the restore result on the next line.
  void RestoreTransactions(std::function<void(bool)> done) override { done(true); }

  // Calls the listener synchronously and returns its verdict. The product is looked up without a
  // check for nullopt, so productId must be in the catalogue and Initialize must have run.
  services::ProcessingResult Deliver(const std::string& transactionId,
                                     const std::string& productId) {
    services::StoreTransaction transaction;
    transaction.transactionId = transactionId;
    transaction.orderId = "order-" + transactionId;
    transaction.receipt = "receipt";
    transaction.product = *GetProduct(productId);
    transaction.product.receipt = "receipt";
    return listener_.processPurchase(transaction);
  }
  void Own(std::string productId) { owned_ = std::move(productId); }

  std::vector<std::string> asked;
  std::vector<std::string> confirmed;

 private:
  std::vector<services::ProductDefinition> catalogue_;
  services::StoreListener listener_;
  bool initialized_ = false;
  std::string owned_;
};

class PurchaseManager : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogLevel(spdlog::level::off);
    // The store has to be set before InitializePurchasing, through which it receives the catalogue
    // and the listener that Deliver needs.
    manager.SetStore(&store);
    manager.SetLedger(&ledger);
    manager.InitializePurchasing(
        {{"gems", services::ProductType::Consumable, std::nullopt},
         {"pack", services::ProductType::Consumable, std::nullopt},
         {Manager::NoAds_productID, services::ProductType::NonConsumable, std::nullopt}});
    // Records id and ledger state together, as in "t1@pending", so a test can tell a fresh
    // transaction from a half-finished one. Returning true reports the replay as handled; the
    // tests then expect Complete and a Confirmed row.
    manager.SetRedeliveryHandler([this](const Manager::Purchase& p, LedgerState state) {
      replayed.push_back(p.transactionId + "@" + std::string(services::LedgerStateName(state)));
      return true;
    });
  }
  // The log level is not part of the fixture, so it is put back for tests that run later in the
  // same process.
  void TearDown() override { engine::SetLogLevel(spdlog::level::info); }

  std::vector<std::string> answers;
  // A success keeps the transaction id, as in "success t1", while a failure is recorded as plain
  // "failed". The callback captures the fixture, so it must not outlive it.
  Manager::Completion Recorder() {
    return [this](Manager::Result result, const Manager::Purchase& p) {
      answers.push_back(result == Manager::Result::Success ? "success " + p.transactionId
                                                           : "failed");
    };
  }

  // Declaration order matters from here on: members are destroyed in reverse, so the runtime goes
  // while the store and ledger given to the manager still exist, and the ledger goes before the
  // folder holding its database.
  engine::testing::TempFolder data;
  services::PurchaseLedger ledger{data.Path() / "purchases.sqlite"};
  ScriptedStore store;
  engine::Runtime runtime;
  Manager& manager = runtime.CreateObject("root").AddComponent<Manager>();
  std::vector<std::string> replayed;
};

TEST_F(PurchaseManager, ATransactionOfAnotherProductDoesNotAnswerTheWaitingPurchase) {
  manager.BuyProductID("gems", 3, Recorder());
  // Pending tells the store that the transaction is not finished. The pack is written to the
  // ledger, yet neither the waiting callback nor the redelivery handler hears of it.
  EXPECT_EQ(store.Deliver("t-pack", "pack"), services::ProcessingResult::Pending);
  EXPECT_TRUE(answers.empty()) << "the waiting purchase still waits for its own product";
  EXPECT_TRUE(replayed.empty());
  EXPECT_EQ(ledger.Find("t-pack")->state, LedgerState::Pending) << "kept for the next start";

  EXPECT_EQ(store.Deliver("t-gems", "gems"), services::ProcessingResult::Pending);
  EXPECT_EQ(answers, std::vector<std::string>{"success t-gems"});
  EXPECT_TRUE(store.confirmed.empty()) << "confirmed only once the grant is saved";
}

TEST_F(PurchaseManager, TransactionsNoPurchaseAskedForEachTakeTheReplayPath) {
  // Two left over from a crash at start-up: neither is counted as a purchase of this run.
  ledger.Add({"t2", "o2", "pack", services::ProductType::Consumable, LedgerState::Granted});
  EXPECT_EQ(store.Deliver("t1", "gems"), services::ProcessingResult::Complete);
  EXPECT_EQ(store.Deliver("t2", "pack"), services::ProcessingResult::Complete);
  // t1 had no row and is replayed as pending, while t2 keeps the granted state seeded above. The
  // seeded order id "o2" differs from the "order-t2" that Deliver sends, so the row is matched by
  // transaction id.
  EXPECT_EQ(replayed, (std::vector<std::string>{"t1@pending", "t2@granted"}));
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(ledger.Find("t1")->state, LedgerState::Confirmed);
  EXPECT_EQ(ledger.Find("t2")->state, LedgerState::Confirmed);
  // Delivered again in the same run: confirmed, not handed over a second time.
  store.Deliver("t1", "gems");
  EXPECT_EQ(replayed.size(), 2u);
}

// The product matches the waiting purchase, but the row is already Saved. The buyer is therefore
// told "failed", the store gets Complete so that it stops delivering, and the row moves on to
// Confirmed.
TEST_F(PurchaseManager, ATransactionIdAlreadySavedIsNeverGrantedAgain) {
  ledger.Add({"t1", "o1", "gems", services::ProductType::Consumable, LedgerState::Saved});
  manager.BuyProductID("gems", 1, Recorder());
  EXPECT_EQ(store.Deliver("t1", "gems"), services::ProcessingResult::Complete);
  EXPECT_EQ(answers, std::vector<std::string>{"failed"});
  EXPECT_EQ(ledger.Find("t1")->state, LedgerState::Confirmed);
}

TEST_F(PurchaseManager, ARequestWhileOneWaitsIsRefusedAndTheWaitingOneStillAnswers) {
  manager.BuyProductID("gems", 1, Recorder());
  manager.BuyProductID("pack", 2, Recorder());
  // Starts empty so that a restore callback that never ran would not pass for a Failed answer.
  std::optional<Manager::Result> restored;
  manager.RestorePurchase([&restored](Manager::Result r) { restored = r; });
  EXPECT_EQ(answers, std::vector<std::string>{"failed"});
  EXPECT_EQ(restored, Manager::Result::Failed);
  // The refused request for the pack must not reach the store at all.
  EXPECT_EQ(store.asked, std::vector<std::string>{"gems"});
  store.Deliver("t1", "gems");
  EXPECT_EQ(answers, (std::vector<std::string>{"failed", "success t1"}));
}

TEST_F(PurchaseManager, RestoreAnswersOnceFromTheReceiptsOfThePermanentProducts) {
  std::vector<std::string> owned;
  manager.SetOwnershipHandler([&owned](const std::string& id) { owned.push_back(id); });
  std::vector<Manager::Result> results;
  const auto restore = [&] {
    manager.RestorePurchase([&results](Manager::Result r) { results.push_back(r); });
  };
  // With no receipt held, the first restore answers Failed and reports no ownership. After Own,
  // the second answers Success and reports the no-ads id once, giving two results for two calls.
  restore();
  store.Own(Manager::NoAds_productID);
  restore();
  EXPECT_EQ(results,
            (std::vector<Manager::Result>{Manager::Result::Failed, Manager::Result::Success}));
  EXPECT_EQ(owned, std::vector<std::string>{Manager::NoAds_productID});
}

}  // namespace
