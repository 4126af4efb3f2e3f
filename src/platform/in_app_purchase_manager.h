#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/store/purchase_ledger.h"
#include "services/store/store_service.h"

namespace Varnholt {

// The purchase component on the game root: the game's side of the store. It starts purchases,
// answers each one once, counts and reports them, and keeps every transaction unconfirmed
// until its grant is saved: the ledger follows it pending, granted, saved, confirmed, so a
// crash at any step finishes it at the next start, once.
class InAppPurchaseManager : public engine::Component {
 public:
  enum class Result { Failed = 0, Success = 1 };
  static constexpr const char* NoAds_productID = "plumet_package_12_noads";
  static constexpr const char* MultiRevenue_productID = "plumet_permanent_revenuex2";
  static constexpr int NoAds_PackageIdx = 12;

  // One transaction the store has delivered.
  struct Purchase {
    std::string transactionId;
    std::string productId;
  };
  using Completion = std::function<void(Result, const Purchase&)>;
  // A transaction no purchase of this run asked for (one left from an earlier run, or an owned
  // product handed over at start): the game grants it unless the ledger or its save shows it
  // granted, and answers true once the grant is saved; false leaves it for the next start.
  using Redelivery = std::function<bool(const Purchase&, services::LedgerState)>;
  // A permanent product found owned by a restore: the game applies owning it.
  using Ownership = std::function<void(const std::string& productId)>;

  // The store and the ledger the manager talks to; both must outlive it. Without a store every
  // purchase fails at once.
  void SetStore(services::StoreService* store) { store_ = store; }
  void SetLedger(services::PurchaseLedger* ledger) { ledger_ = ledger; }

  // From the root's start routine, right after the service hub's start. The catalogue comes
  // from the master data, which is read later, so the store opens with InitializePurchasing.
  void Init();
  // Starts the store with the catalogue once; later calls change nothing.
  void InitializePurchasing(std::vector<services::ProductDefinition> catalogue);
  bool IsInitialized() const { return store_ != nullptr && store_->IsInitialized(); }

  // Answers `callback` exactly once: Failed at once when the store is not ready, the product
  // is unknown or not on sale, or another purchase or restore is still waiting for its answer.
  void BuyProductID(const std::string& productId, int tableIdx, Completion callback);
  // The two permanent products, from the store's receipts; answered at once, exactly once.
  // Success when either is owned. Refused (Failed) while a purchase waits for its answer.
  void RestorePurchase(std::function<void(Result)> callback);
  // The store's record of the product (price texts, receipt), or none.
  std::optional<services::StoreProduct> GetProduct(const std::string& productID) const;
  bool checkItemBought(const std::string& productId) const;
  bool checkItemBougthAnything() const;

  // The content of the transaction is in the running game; its save comes next.
  void MarkGranted(const std::string& transactionId);
  // The save holding the grant is on disk: the store may forget the purchase.
  void ConfirmPurchase(const std::string& transactionId);
  // Where the ledger has the transaction; none when it does not know it.
  std::optional<services::LedgerState> LedgerStateOf(const std::string& transactionId) const;

  // Transactions delivered before a handler was set wait for it.
  void SetRedeliveryHandler(Redelivery handler);
  void SetOwnershipHandler(Ownership handler) { ownership_ = std::move(handler); }

  bool IsPurchasing() const { return static_cast<bool>(onCompeleteAction); }
  int tableIdx = 0;

 private:
  services::ProcessingResult ProcessPurchase(const services::StoreTransaction& transaction);
  services::ProcessingResult PurchasePath(const services::StoreTransaction& transaction);
  services::ProcessingResult ReplayPath(const Purchase& purchase);
  bool Finish(const Purchase& purchase);
  void OnPurchaseFailed(const services::StoreProduct& product,
                        services::PurchaseFailureReason reason);
  void Answer(Result result, const Purchase& purchase = {});
  void RecordInLedger(const services::StoreTransaction& transaction);
  void SendPurchaseEvents(const services::StoreTransaction& transaction);
  void HandOverWaiting();

  services::StoreService* store_ = nullptr;
  services::PurchaseLedger* ledger_ = nullptr;
  bool started_ = false;
  Completion onCompeleteAction;
  std::string pendingProductId_;
  Redelivery redelivery_;
  Ownership ownership_;
  std::vector<Purchase> waiting_;
  // Transactions finished in this run: a second delivery only confirms.
  std::set<std::string> finished_;
};

}  // namespace Varnholt
