#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "services/store/purchase_ledger.h"
#include "services/store/store_service.h"
#include "services/support/task_queue.h"

namespace engine {
class Clock;
}

namespace services {

enum class StoreOutcome { Success, Fail, Cancel };

// "success", "fail" or "cancel"; anything else is empty.
std::optional<StoreOutcome> ParseStoreOutcome(std::string_view text);

// "$0.99", "₩12,000", "1.50 CHF": the currency's sign or code with its usual decimals.
std::string FormatPrice(std::int64_t minorUnits, std::string_view currency);
// "0.99", "12000".
std::string FormatDecimalPrice(std::int64_t minorUnits, std::string_view currency);

struct LocalStoreConfig {
  // The price list ("store_prices.json"): a JSON object of product id to
  // {"cents": 199, "currency": "EUR", "text": "1,99 €", "available": true}, every field
  // optional. Products it leaves out cost the default price.
  std::filesystem::path priceListFile;
  // The ledger every transaction is recorded in; must outlive the store. Without one (or with
  // one that cannot be written) nothing can be bought.
  PurchaseLedger* ledger = nullptr;
  // The JSON ledger of earlier versions ("store_ledger.json"): what it holds is moved into the
  // ledger once, then the file is renamed "store_ledger.json.migrated".
  std::filesystem::path legacyLedgerFile;
  std::int64_t defaultPriceMinorUnits = 99;
  std::string defaultCurrency = "USD";
  StoreOutcome outcome = StoreOutcome::Success;
  // Dates the names of files set aside; the device clock when null. Must outlive the store.
  const engine::Clock* clock = nullptr;
};

// A store on this machine. A purchase is written to the ledger as pending before the game
// hears of it and is offered again at every start until it is confirmed, so a crash in between
// loses nothing; the game moves it through granted and saved on the way. Main thread only;
// results are posted, and the store must outlive the queue that runs them.
class LocalStore final : public StoreService {
 public:
  static constexpr std::string_view kLegacyLedgerFileName = "store_ledger.json";
  static constexpr std::string_view kPriceListFileName = "store_prices.json";

  LocalStore(LocalStoreConfig config, PostTask post);

  void Initialize(std::vector<ProductDefinition> catalogue, StoreListener listener) override;
  bool IsInitialized() const override { return initialized_; }
  std::optional<StoreProduct> GetProduct(const std::string& id) const override;
  std::vector<StoreProduct> Products() const override;
  void Purchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& transactionId) override;
  void RestoreTransactions(std::function<void(bool)> done) override;

  // The outcome of the next purchases, one each, before the configured one applies again.
  void PushOutcome(StoreOutcome outcome) { scripted_.push_back(outcome); }

 private:
  struct Price {
    std::int64_t minorUnits = 0;
    std::string currency;
    std::string text;
    bool available = true;
  };
  void LoadPrices();
  void MigrateLegacyLedger();
  // The entries of the old file's object; gives what is wrong with it, empty when nothing.
  std::string ReadLegacyLedger(const nlohmann::ordered_json& root,
                               std::vector<LedgerEntry>& entries) const;
  std::vector<LedgerEntry> Ledger() const;
  StoreProduct MakeProduct(const ProductDefinition& definition) const;
  StoreTransaction MakeTransaction(const LedgerEntry& entry) const;
  const ProductDefinition* FindDefinition(const std::string& id) const;
  void Deliver(const std::string& transactionId);
  void Fail(const std::string& productId, PurchaseFailureReason reason);

  LocalStoreConfig config_;
  PostTask post_;
  std::map<std::string, Price> prices_;
  std::vector<ProductDefinition> catalogue_;
  StoreListener listener_;
  bool initialized_ = false;
  bool ownedReplayed_ = false;
  // Purchases started whose result is still in the post queue.
  std::set<std::string> inFlight_;
  std::deque<StoreOutcome> scripted_;
};

}  // namespace services
