/*
 * Checks the local store from purchase to confirmation, the SQLite ledger behind it and the way
 * prices are written. A store is given a config with a pointer to its ledger, is initialised with
 * a catalogue and a listener, and answers through the task queue, so a test must drain the queue
 * before it looks at results. StoreRecorder plays the game and decides whether a purchase is
 * confirmed at once or left pending. Opening a new ledger and store on the same files stands for a
 * restart, which shows what survives a crash. Other tests feed in damaged or older ledger files
 * and price lists.
 */
#include "services/store/local_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/test_support.h"

namespace services {
namespace {

using testing::AsideCopies;
using testing::LogCapture;
using testing::ReadText;
using testing::TempFolder;
using testing::TestFifo;
using testing::WriteText;

// One consumable, which can be bought again once confirmed, and two non-consumables, which stay
// owned. None has a list price, so prices come from the price list or the default.
const std::vector<ProductDefinition> kCatalogue = {
    {"gem_pack_1", ProductType::Consumable, std::nullopt},
    {"plumet_package_12_noads", ProductType::NonConsumable, std::nullopt},
    {"plumet_permanent_revenuex2", ProductType::NonConsumable, std::nullopt},
};

// What the game would see of the store, one entry per callback.
struct StoreRecorder {
  std::vector<std::string> initialized;
  std::vector<std::string> processed;
  // Filled together with processed, so the same index means the same purchase in both.
  std::vector<StoreTransaction> transactions;
  std::vector<std::pair<std::string, PurchaseFailureReason>> failed;
  // Read at the moment of each callback, so a test can change it between two purchases. Pending
  // leaves the transaction unconfirmed, as if the game had stopped before granting it.
  ProcessingResult answer = ProcessingResult::Complete;

  // The callbacks hold this pointer, so the recorder must stay where it is and outlive any queue
  // drain that could still reach them.
  StoreListener Listener() {
    return {
        [this] { initialized.push_back("ok"); },
        [this](InitializationFailureReason reason) {
          initialized.push_back(std::string(ReasonName(reason)));
        },
        [this](const StoreTransaction& t) {
          processed.push_back(t.product.id);
          transactions.push_back(t);
          return answer;
        },
        [this](const StoreProduct& p, PurchaseFailureReason r) { failed.emplace_back(p.id, r); }};
  }
};

class LocalStoreTest : public ::testing::Test {
 protected:
  // A start: the ledger is opened again from its file, as a new process would.
  std::unique_ptr<LocalStore> Open(StoreRecorder& recorder,
                                   StoreOutcome outcome = StoreOutcome::Success) {
    // Replaces the ledger of an earlier Open. That store held a plain pointer to the old one, so
    // it must not be used after this line.
    ledgerDb = std::make_unique<PurchaseLedger>(ledger);
    LocalStoreConfig config;
    config.priceListFile = folder.Path() / "store_prices.json";
    config.ledger = ledgerDb.get();
    // Set for every store opened here, though only the migration test puts a file at this path. A
    // missing old ledger is the normal case.
    config.legacyLedgerFile = legacy;
    config.outcome = outcome;
    auto store = std::make_unique<LocalStore>(config, queue.Poster());
    store->Initialize(kCatalogue, recorder.Listener());
    // This drain reports the initialisation and also hands over what the ledger still holds, so a
    // recorder may already have purchases in it when Open returns.
    queue.RunPending();
    return store;
  }

  // For tests that want only the result. Those that look at the time between the request and its
  // answer call Purchase themselves.
  void Buy(LocalStore& store, const std::string& id) {
    store.Purchase(id);
    queue.RunPending();
  }

  TempFolder folder;
  // Both paths are built from folder, and the ledger below is opened at this one, so the order of
  // these members matters.
  std::filesystem::path ledger = folder.Path() / "purchases.sqlite";
  std::filesystem::path legacy = folder.Path() / "store_ledger.json";
  // Open from the beginning, for tests that build their own LocalStore instead of calling Open.
  std::unique_ptr<PurchaseLedger> ledgerDb = std::make_unique<PurchaseLedger>(ledger);
  TaskQueue queue;
};

struct OutcomeCase {
  StoreOutcome outcome;
  bool granted;
  // Looked at only when granted is false; the successful case just fills the slot.
  PurchaseFailureReason reason;
};

TEST_F(LocalStoreTest, EachPurchaseGetsExactlyOneResult) {
  const OutcomeCase cases[] = {
      {StoreOutcome::Success, true, PurchaseFailureReason::Unknown},
      {StoreOutcome::Fail, false, PurchaseFailureReason::PaymentDeclined},
      {StoreOutcome::Cancel, false, PurchaseFailureReason::UserCancelled},
  };
  for (const auto& c : cases) {
    StoreRecorder recorder;
    // All rounds share one ledger. The recorder answers Complete, so the first round's purchase is
    // confirmed and is not offered again to the later ones.
    auto store = Open(recorder);
    // Decides the result of the purchase that follows, in place of the outcome the store was
    // opened with.
    store->PushOutcome(c.outcome);
    store->Purchase("gem_pack_1");
    EXPECT_TRUE(recorder.processed.empty() && recorder.failed.empty())
        << "results arrive through the queue only";
    queue.RunPending();
    // The second drain is there to catch an answer given twice, or one posted from within the
    // first.
    queue.RunPending();
    EXPECT_EQ(recorder.processed.size() + recorder.failed.size(), 1u);
    if (c.granted) {
      EXPECT_EQ(recorder.processed, std::vector<std::string>{"gem_pack_1"});
      EXPECT_FALSE(recorder.transactions[0].receipt.empty());
      EXPECT_FALSE(recorder.transactions[0].orderId.empty());
    } else {
      ASSERT_EQ(recorder.failed.size(), 1u);
      EXPECT_EQ(recorder.failed[0].second, c.reason);
    }
  }
}

TEST_F(LocalStoreTest, RefusalsAreAnsweredOnceWithTheirReason) {
  StoreRecorder recorder;
  auto store = Open(recorder);
  // Makes the product owned, so that the second attempt below has something to collide with.
  Buy(*store, "plumet_package_12_noads");
  recorder.failed.clear();

  Buy(*store, "no_such_product");
  Buy(*store, "plumet_package_12_noads");  // owned already
  store->Purchase("gem_pack_1");
  // No drain lies between the two requests, so the second meets the first while it is still open.
  // Only the second is refused.
  store->Purchase("gem_pack_1");  // the first is still on its way
  queue.RunPending();

  // The refusals come in the order of the requests. The purchase that went through adds nothing to
  // this list.
  const std::vector<std::pair<std::string, PurchaseFailureReason>> expected = {
      {"no_such_product", PurchaseFailureReason::ProductUnavailable},
      {"plumet_package_12_noads", PurchaseFailureReason::DuplicateTransaction},
      {"gem_pack_1", PurchaseFailureReason::ExistingPurchasePending},
  };
  EXPECT_EQ(recorder.failed, expected);
}

TEST_F(LocalStoreTest, PurchaseBeforeInitialisationFails) {
  StoreRecorder recorder;
  LocalStoreConfig config;
  config.ledger = ledgerDb.get();
  // Built by hand because Open drains the queue, which would finish the initialisation this test
  // needs to be still under way.
  LocalStore store(config, queue.Poster());
  store.Initialize(kCatalogue, recorder.Listener());
  store.Purchase("gem_pack_1");  // the initialisation has not been reported yet
  queue.RunPending();
  ASSERT_EQ(recorder.failed.size(), 1u);
  EXPECT_EQ(recorder.failed[0].second, PurchaseFailureReason::PurchasingUnavailable);
}

TEST_F(LocalStoreTest, EmptyCatalogueFailsTheInitialisation) {
  StoreRecorder recorder;
  LocalStoreConfig config;
  config.ledger = ledgerDb.get();
  LocalStore store(config, queue.Poster());
  store.Initialize({}, recorder.Listener());
  queue.RunPending();
  // A store with nothing to sell reports a failure through the other initialisation callback and
  // must not count as initialised afterwards.
  EXPECT_EQ(recorder.initialized, std::vector<std::string>{"NoProductsAvailable"});
  EXPECT_FALSE(store.IsInitialized());
}

TEST_F(LocalStoreTest, PurchasePendingAtACrashIsOfferedAgainAndGrantedOnce) {
  {
    StoreRecorder recorder;
    recorder.answer = ProcessingResult::Pending;  // the game dies before it grants
    auto store = Open(recorder);
    Buy(*store, "gem_pack_1");
    ASSERT_EQ(recorder.processed.size(), 1u);
  }
  std::string transactionId;
  {
    // The second start. The ledger still holds the purchase as pending, so it is offered without a
    // new Purchase call, and this recorder's Complete confirms it.
    StoreRecorder recorder;
    auto store = Open(recorder);
    ASSERT_EQ(recorder.processed, std::vector<std::string>{"gem_pack_1"});
    transactionId = recorder.transactions[0].transactionId;
  }
  {
    // The third start. With the purchase confirmed there is nothing left to offer, so the one
    // transaction counted below comes from the new buy.
    StoreRecorder recorder;
    auto store = Open(recorder);
    EXPECT_TRUE(recorder.processed.empty()) << "a confirmed consumable is never offered again";
    Buy(*store, "gem_pack_1");
    ASSERT_EQ(recorder.transactions.size(), 1u);
    // An id is used for one purchase only. Were it used again, the new purchase would look like
    // one that has already been granted.
    EXPECT_NE(recorder.transactions[0].transactionId, transactionId);
  }
}

TEST_F(LocalStoreTest, PendingPurchaseBlocksABuyUntilConfirmed) {
  StoreRecorder recorder;
  recorder.answer = ProcessingResult::Pending;
  auto store = Open(recorder);
  Buy(*store, "gem_pack_1");
  // The game has been told of the first purchase but has not confirmed it, so a second would leave
  // two open for one product.
  Buy(*store, "gem_pack_1");
  ASSERT_EQ(recorder.failed.size(), 1u);
  EXPECT_EQ(recorder.failed[0].second, PurchaseFailureReason::ExistingPurchasePending);
  // While the purchase is pending the product shows a receipt. Confirming uses a consumable up,
  // and the receipt goes with it.
  EXPECT_TRUE(store->GetProduct("gem_pack_1")->hasReceipt);

  store->ConfirmPendingPurchase(recorder.transactions[0].transactionId);
  EXPECT_FALSE(store->GetProduct("gem_pack_1")->hasReceipt);
  Buy(*store, "gem_pack_1");
  // Two, not three: the refused buy in the middle never reached the processing callback.
  EXPECT_EQ(recorder.processed.size(), 2u);
}

TEST_F(LocalStoreTest, OwnedNonConsumablesComeBackAtStartAndOnRestore) {
  {
    StoreRecorder recorder;
    auto store = Open(recorder);
    // Both are confirmed in this first run. Only the non-consumable may come back later, since the
    // consumable has been used up.
    Buy(*store, "plumet_permanent_revenuex2");
    Buy(*store, "gem_pack_1");
  }
  StoreRecorder recorder;
  auto store = Open(recorder);
  EXPECT_EQ(recorder.processed, std::vector<std::string>{"plumet_permanent_revenuex2"});
  EXPECT_TRUE(store->GetProduct("plumet_permanent_revenuex2")->hasReceipt);
  EXPECT_FALSE(store->GetProduct("plumet_package_12_noads")->hasReceipt);

  // A second initialisation in the same run does not hand them over again.
  store->Initialize(kCatalogue, recorder.Listener());
  queue.RunPending();
  EXPECT_EQ(recorder.processed.size(), 1u);

  std::optional<bool> restored;
  // A restore hands owned products over again on purpose, unlike a repeated initialisation. The
  // list therefore holds the product twice, once from the start and once from here.
  store->RestoreTransactions([&](bool ok) { restored = ok; });
  queue.RunPending();
  EXPECT_EQ(restored, true);
  EXPECT_EQ(recorder.processed,
            (std::vector<std::string>{"plumet_permanent_revenuex2", "plumet_permanent_revenuex2"}));
}

TEST_F(LocalStoreTest, RestoreBeforeInitialisationAnswersFalse) {
  LocalStoreConfig config;
  config.ledger = ledgerDb.get();
  LocalStore store(config, queue.Poster());
  std::optional<bool> restored;
  store.RestoreTransactions([&](bool ok) { restored = ok; });
  queue.RunPending();
  // The caller gets an answer even though no restore is possible, so a game waiting for the
  // callback is not left hanging.
  EXPECT_EQ(restored, false);
}

TEST_F(LocalStoreTest, LedgerKeepsEveryTransactionWithItsState) {
  StoreRecorder recorder;
  auto store = Open(recorder);
  Buy(*store, "gem_pack_1");
  // Changed after the first purchase, which is therefore confirmed, while the second stays
  // pending.
  recorder.answer = ProcessingResult::Pending;
  Buy(*store, "plumet_package_12_noads");
  const auto entries = ledgerDb->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].productId, "gem_pack_1");
  EXPECT_EQ(entries[0].state, LedgerState::Confirmed) << "kept, so its id is never granted again";
  EXPECT_EQ(entries[1].productId, "plumet_package_12_noads");
  EXPECT_EQ(entries[1].type, ProductType::NonConsumable);
  EXPECT_EQ(entries[1].state, LedgerState::Pending);
}

TEST_F(LocalStoreTest, UnwritableLedgerMeansNoPurchase) {
  StoreRecorder recorder;
  // The parent folder does not exist and SQLite does not create folders, so the database cannot be
  // opened.
  PurchaseLedger unusable(folder.Path() / "missing" / "purchases.sqlite");
  EXPECT_FALSE(unusable.IsOpen());
  LocalStoreConfig config;
  config.ledger = &unusable;
  LocalStore store(config, queue.Poster());
  store.Initialize(kCatalogue, recorder.Listener());
  queue.RunPending();
  store.Purchase("gem_pack_1");
  queue.RunPending();
  EXPECT_TRUE(recorder.processed.empty());
  ASSERT_EQ(recorder.failed.size(), 1u);
  // A purchase that cannot be written down must not be handed over, because a later start would
  // know nothing of it. The game gets a failure instead of silence.
  EXPECT_EQ(recorder.failed[0].second, PurchaseFailureReason::Unknown);
}

TEST_F(LocalStoreTest, TheOldJsonLedgerIsMovedInOnceAndWhatItHeldPendingIsOfferedAgain) {
  // One entry of each kind: t1 is a product owned for good and t2 a consumable that was paid for
  // but never granted.
  WriteText(legacy, R"({"version": 1, "transactions": [
    {"transaction_id": "t1", "order_id": "o1", "product_id": "plumet_package_12_noads",
     "type": "non_consumable", "state": "confirmed"},
    {"transaction_id": "t2", "order_id": "o2", "product_id": "gem_pack_1",
     "type": "consumable", "state": "pending"}]})");
  {
    StoreRecorder recorder;
    recorder.answer = ProcessingResult::Pending;  // a crash before the pending one is granted
    auto store = Open(recorder);
    // Both are offered, for different reasons: t2 because it is still pending, and t1 because an
    // owned non-consumable comes back at each start.
    EXPECT_EQ(recorder.processed,
              (std::vector<std::string>{"gem_pack_1", "plumet_package_12_noads"}));
    EXPECT_FALSE(std::filesystem::exists(legacy));
    // The old file is renamed, not deleted, so its contents are still there for a person to look
    // at.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "store_ledger.json.migrated"));
    // Moves t2 past the state that the old file still gives it, so that a second import would show
    // as a step back to pending.
    ASSERT_TRUE(ledgerDb->Advance("t2", LedgerState::Granted));
  }
  // A copy of the old file put back (a migration cut short before its rename) changes nothing
  // that has happened since.
  std::filesystem::copy_file(folder.Path() / "store_ledger.json.migrated", legacy);
  StoreRecorder recorder;
  // Keeps this start from confirming anything it may offer, so the states compared below are those
  // the ledger already had.
  recorder.answer = ProcessingResult::Pending;
  auto store = Open(recorder);
  // Two entries, not four: ids that are already known are skipped, and t2 keeps Granted although
  // the old file says pending.
  const std::vector<LedgerEntry> expected = {
      {"t1", "o1", "plumet_package_12_noads", ProductType::NonConsumable, LedgerState::Confirmed},
      {"t2", "o2", "gem_pack_1", ProductType::Consumable, LedgerState::Granted},
  };
  EXPECT_EQ(ledgerDb->Entries(), expected);
  EXPECT_TRUE(store->GetProduct("plumet_package_12_noads")->hasReceipt);
}

TEST_F(LocalStoreTest, DamagedOldLedgerIsKeptAsideNotMovedIn) {
  // A number where a text belongs once threw out of the store at every start.
  const std::string pending =
      R"({"transaction_id": "t1", "order_id": "o1", "product_id": "gem_pack_1", "type": )"
      R"("consumable", "state": "pending"})";
  struct Case {
    std::string contents;
    // Part of the warning. It has to say which field or entry is wrong, counting entries from 0,
    // so that a person can find the place.
    std::string said;
  };
  // From the outside in: text that does not parse, a wrong outermost type, wrong types of single
  // fields, a list that is no list, an entry that is no object, a missing field, a version given
  // as text and a state nobody knows.
  const Case cases[] = {
      {"{\"transactions\": [", "is not valid JSON"},
      {"[]", "holds a JSON array where an object belongs"},
      {R"({"transactions": [{"transaction_id": 7, "order_id": "o", "product_id": "gem_pack_1",)"
       R"( "type": "consumable", "state": "pending"}]})",
       "field \"transaction_id\" of entry 0 of \"transactions\""},
      {R"({"transactions": [)" + pending +
           R"(, {"transaction_id": "t2", "order_id": "o2",)"
           R"( "product_id": ["x"], "type": "consumable", "state": "pending"}]})",
       "field \"product_id\" of entry 1 of \"transactions\""},
      {R"({"transactions": {"t1": 1}})", "\"transactions\""},
      {R"({"transactions": [5]})", "entry 0 of \"transactions\""},
      {R"({"transactions": [{"transaction_id": "t1"}]})", "has no field \"order_id\""},
      {R"({"version": "1", "transactions": []})", "\"version\""},
      {R"({"transactions": [{"transaction_id": "t1", "order_id": "o1", "product_id": "p",)"
       R"( "type": "consumable", "state": "lost"}]})",
       "the unknown state \"lost\""},
  };
  for (const Case& c : cases) {
    // A folder and ledger of its own for each case, or the entries and set-aside copies of earlier
    // cases would be counted too.
    TempFolder data;
    const auto file = data.Path() / "store_ledger.json";
    WriteText(file, c.contents);
    LogCapture log;
    PurchaseLedger purchases(data.Path() / "purchases.sqlite");
    LocalStoreConfig config;
    config.ledger = &purchases;
    config.legacyLedgerFile = file;
    StoreRecorder recorder;
    LocalStore store(config, queue.Poster());
    store.Initialize(kCatalogue, recorder.Listener());
    queue.RunPending();
    EXPECT_TRUE(recorder.processed.empty()) << c.contents << ": nothing of it is granted";
    EXPECT_TRUE(purchases.Entries().empty()) << c.contents;
    EXPECT_TRUE(log.Contains(file.string())) << log.Text();
    EXPECT_TRUE(log.Contains(c.said)) << c.said << " in " << log.Text();

    // A damaged old ledger must not stop new sales, which go into the new ledger.
    store.Purchase("plumet_package_12_noads");
    queue.RunPending();
    EXPECT_EQ(recorder.processed.size(), 1u) << c.contents << ": the store goes on";
    const auto aside = AsideCopies(data.Path(), "store_ledger.json");
    ASSERT_EQ(aside.size(), 1u) << c.contents;
    EXPECT_EQ(ReadText(aside[0]), c.contents) << "kept whole for a person";
  }
}

TEST_F(LocalStoreTest, LedgerThatIsNotUsableIsSetAsideAndANewOneKeepsTheStoreGoing) {
  for (const bool asFifo : {false, true}) {
    SCOPED_TRACE(asFifo ? "a FIFO" : "not a database");
    TempFolder data;
    const auto file = data.Path() / "purchases.sqlite";
    std::unique_ptr<TestFifo> fifo;
    if (asFifo) {
      fifo = std::make_unique<TestFifo>(file);
      ASSERT_TRUE(fifo->Made());
    } else {
      // 4096 bytes of the letter x, so the file lacks the header that every SQLite database begins
      // with.
      WriteText(file, std::string(4096, 'x'));
    }
    LogCapture log;
    // Declared outside the lambda because the ledger has to live on after the guarded call that
    // opens it.
    std::unique_ptr<PurchaseLedger> purchases;
    const auto open = [&] { purchases = std::make_unique<PurchaseLedger>(file); };
    // Only the FIFO can make the open wait, so only that round needs the guard.
    if (fifo) {
      EXPECT_TRUE(fifo->RunsWithoutBlocking(open));
    } else {
      open();
    }
    // The ledger is usable under its usual name, so the bad file has been moved out of the way and
    // a new database made in its place.
    ASSERT_TRUE(purchases && purchases->IsOpen());
    EXPECT_TRUE(log.Contains(file.string())) << log.Text();
    EXPECT_EQ(AsideCopies(data.Path(), "purchases.sqlite").size(), 1u);
    LocalStoreConfig config;
    config.ledger = purchases.get();
    StoreRecorder recorder;
    LocalStore store(config, queue.Poster());
    store.Initialize(kCatalogue, recorder.Listener());
    queue.RunPending();
    store.Purchase("gem_pack_1");
    queue.RunPending();
    EXPECT_EQ(recorder.processed, std::vector<std::string>{"gem_pack_1"});
  }
}

TEST(PurchaseLedger, AStateIsNeverTakenBackAndAnIdIsTakenOnce) {
  TempFolder data;
  PurchaseLedger ledger(data.Path() / "purchases.sqlite");
  const LedgerEntry entry{"t1", "o1", "gem_pack_1", ProductType::Consumable, LedgerState::Pending};
  ASSERT_TRUE(ledger.Add(entry));
  EXPECT_FALSE(ledger.Add(entry)) << "a second transaction under the same id";
  EXPECT_TRUE(ledger.Advance("t1", LedgerState::Saved));
  // Granted comes before Saved, so this asks for a step back. The call still succeeds, because the
  // entry has already got that far, but the state stays Saved.
  EXPECT_TRUE(ledger.Advance("t1", LedgerState::Granted));
  EXPECT_EQ(ledger.Find("t1")->state, LedgerState::Saved);
  // False is kept for an id the ledger does not hold, which sets it apart from a step that was not
  // needed.
  EXPECT_FALSE(ledger.Advance("unknown", LedgerState::Granted));
  EXPECT_FALSE(ledger.Find("unknown"));
  // What is committed is what the next process finds.
  PurchaseLedger reopened(data.Path() / "purchases.sqlite");
  // The first ledger is still open here, so the state is already in the file and does not wait for
  // a close.
  EXPECT_EQ(reopened.Find("t1")->state, LedgerState::Saved);
}

TEST_F(LocalStoreTest, PricesComeFromTheListOrTheDefault) {
  // Three kinds of entry: an amount to be formatted, an amount with its own text, and an amount
  // that is not a number.
  WriteText(folder.Path() / "store_prices.json", R"({
    "gem_pack_1": {"cents": 1200, "currency": "KRW"},
    "plumet_package_12_noads": {"cents": 199, "currency": "EUR", "text": "1,99 €"},
    "plumet_permanent_revenuex2": {"cents": "free"}
  })");
  StoreRecorder recorder;
  auto store = Open(recorder);

  const auto gems = store->GetProduct("gem_pack_1");
  // The won has no smaller unit, so 1200 is the whole price and is not divided by 100, whatever
  // the field is called.
  EXPECT_EQ(gems->localizedPriceString, "₩1,200");
  EXPECT_EQ(gems->localizedPrice, "1200");
  EXPECT_EQ(gems->isoCurrencyCode, "KRW");
  const auto noAds = store->GetProduct("plumet_package_12_noads");
  // A text in the list is shown as it stands, with its comma. The decimal price is still worked
  // out from the amount: 199 gives 1.99.
  EXPECT_EQ(noAds->localizedPriceString, "1,99 €");
  EXPECT_EQ(noAds->localizedPrice, "1.99");
  // A price that does not read must not make the product free.
  EXPECT_FALSE(store->GetProduct("plumet_permanent_revenuex2")->availableToPurchase);
  // The product stays in the catalogue but cannot be bought, and asking for it gives a refusal,
  // not a free purchase.
  Buy(*store, "plumet_permanent_revenuex2");
  EXPECT_EQ(recorder.failed.at(0).second, PurchaseFailureReason::ProductUnavailable);
  EXPECT_FALSE(store->GetProduct("unknown"));
}

TEST_F(LocalStoreTest, ACatalogueListPriceIsShownInItsCurrencyUnlessThePriceListSaysOtherwise) {
  // Only the product named local is listed here, so the others have to fall back on the catalogue
  // or the default.
  WriteText(folder.Path() / "store_prices.json", R"({"local": {"cents": 250, "currency": "EUR"}})");
  LocalStoreConfig config;
  config.priceListFile = folder.Path() / "store_prices.json";
  config.ledger = ledgerDb.get();
  LocalStore store(config, queue.Poster());
  StoreRecorder recorder;
  // The price is given in the smallest unit of its currency: 499 is $4.99, but 1200 yen is ¥1,200.
  // For local the list's 250 EUR must replace both the amount and the currency, and unpriced falls
  // to the default of $0.99.
  store.Initialize({{"listed", ProductType::Consumable, 499, "USD"},
                    {"yen", ProductType::Consumable, 1200, "JPY"},
                    {"local", ProductType::Consumable, 1200, "JPY"},
                    {"unpriced", ProductType::Consumable, std::nullopt}},
                   recorder.Listener());
  queue.RunPending();
  const struct {
    const char* id;
    const char* text;
    const char* currency;
  } cases[] = {
      {"listed", "$4.99", "USD"},
      {"yen", "¥1,200", "JPY"},
      {"local", "€2.50", "EUR"},
      {"unpriced", "$0.99", "USD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto product = store.GetProduct(c.id);
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(product->localizedPriceString, c.text);
    EXPECT_EQ(product->isoCurrencyCode, c.currency);
  }
}

TEST(StorePrice, FormatsInTheCurrencysUsualForm) {
  struct Case {
    // An amount in the currency's smallest unit: cents for the dollar, whole yen for the yen.
    std::int64_t minor;
    const char* currency;
    const char* text;
    // The form meant for programs: no symbol, no thousands separator and a point before the
    // decimals.
    const char* decimal;
  };
  // 5 needs a zero filled in to become 0.05, and 123456 gets a separator in the text but not in
  // the decimal form. Yen have no decimals, and CHF is written as a code after the amount instead
  // of a symbol before it.
  const Case cases[] = {
      {99, "USD", "$0.99", "0.99"},
      {5, "USD", "$0.05", "0.05"},
      {123456, "USD", "$1,234.56", "1234.56"},
      {0, "USD", "$0.00", "0.00"},
      {1200, "JPY", "¥1,200", "1200"},
      {150, "CHF", "1.50 CHF", "1.50"},
      {1099, "EUR", "€10.99", "10.99"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPrice(c.minor, c.currency), c.text);
    EXPECT_EQ(FormatDecimalPrice(c.minor, c.currency), c.decimal);
  }
}

}  // namespace
}  // namespace services
