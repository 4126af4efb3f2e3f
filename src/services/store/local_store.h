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
  // The ledger ("store_ledger.json"): purchases not yet confirmed and owned non-consumables.
  std::filesystem::path ledgerFile;
  std::int64_t defaultPriceMinorUnits = 99;
  std::string defaultCurrency = "USD";
  StoreOutcome outcome = StoreOutcome::Success;
  // Dates the names of files set aside; the device clock when null. Must outlive the store.
  const engine::Clock* clock = nullptr;
};

// A store on this machine. A purchase is written to the ledger as pending before the game
// hears of it and marked confirmed once the game has granted it, so a crash in between offers
// it again at the next start and it is granted once. Main thread only; results are posted,
// and the store must outlive the queue that runs them.
class LocalStore final : public StoreService {
 public:
  static constexpr std::string_view kLedgerFileName = "store_ledger.json";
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
  struct LedgerEntry {
    std::string transactionId;
    std::string orderId;
    std::string productId;
    ProductType type = ProductType::Consumable;
    bool confirmed = false;
  };

  void LoadPrices();
  void LoadLedger();
  // Fills the ledger from the file's object; gives what is wrong with it, empty when nothing.
  std::string ReadLedger(const nlohmann::ordered_json& root);
  bool SaveLedger() const;
  StoreProduct MakeProduct(const ProductDefinition& definition) const;
  StoreTransaction MakeTransaction(const LedgerEntry& entry) const;
  const ProductDefinition* FindDefinition(const std::string& id) const;
  LedgerEntry* FindEntry(const std::string& transactionId);
  void Deliver(const std::string& transactionId);
  void Fail(const std::string& productId, PurchaseFailureReason reason);

  LocalStoreConfig config_;
  PostTask post_;
  std::map<std::string, Price> prices_;
  std::vector<LedgerEntry> ledger_;
  std::vector<ProductDefinition> catalogue_;
  StoreListener listener_;
  bool initialized_ = false;
  bool ownedReplayed_ = false;
  // Purchases started whose result is still in the post queue.
  std::set<std::string> inFlight_;
  std::deque<StoreOutcome> scripted_;
};

}  // namespace services
