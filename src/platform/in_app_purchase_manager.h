#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/store/store_service.h"

namespace Varnholt {

// The purchase component on the game root: the game's side of the store. It starts purchases,
// answers each one once, and leaves every purchase unconfirmed until the game says its grant
// is saved, so a crash in between offers it again at the next start instead of losing it.
class InAppPurchaseManager : public engine::Component {
 public:
  enum class Result { Failed = 0, Success = 1 };
  static constexpr const char* NoAds_productID = "plumet_package_12_noads";
  static constexpr const char* MultiRevenue_productID = "plumet_permanent_revenuex2";
  // The shop package the no-ads product is.
  static constexpr int NoAds_PackageIdx = 12;

  // One purchase the store has made and the game has not confirmed yet.
  struct Purchase {
    std::string transactionId;
    std::string productId;
  };
  using Completion = std::function<void(Result, const Purchase&)>;
  // A purchase offered again from an earlier run; true once it is granted (or found granted)
  // and saved, which confirms it to the store.
  using Redelivery = std::function<bool(const Purchase&)>;

  // The store the manager talks to; it must outlive the manager. Without one every purchase
  // fails at once.
  void SetStore(services::StoreService* store) { store_ = store; }

  // From the root's start routine, right after the service hub's start. The catalogue comes
  // from the master data, which is read later, so the store opens with InitializePurchasing.
  void Init();
  // Starts the store with the catalogue once; later calls change nothing.
  void InitializePurchasing(std::vector<services::ProductDefinition> catalogue);
  bool IsInitialized() const { return store_ != nullptr && store_->IsInitialized(); }

  // Answers `callback` exactly once: Failed at once when the store is not ready, the product
  // is unknown or not on sale, or another purchase is still waiting for its answer.
  void BuyProductID(const std::string& productId, int tableIdx, Completion callback);
  // The purchase's grant is saved: the store may forget it.
  void ConfirmPurchase(const std::string& transactionId);
  // Purchases redelivered before a handler was set wait for it.
  void SetRedeliveryHandler(Redelivery handler);

  // Restores the two permanent products: each one the store holds a receipt for is handed to
  // the restore handler, and `callback` is answered exactly once, Success when either was
  // found, else Failed (also at once when the store is not ready).
  void RestorePurchase(std::function<void(Result)> callback);
  void SetRestoreHandler(std::function<void(const std::string& productId)> handler) {
    restoreGrant_ = std::move(handler);
  }

  bool IsPurchasing() const { return static_cast<bool>(onCompeleteAction); }
  int tableIdx = 0;

 private:
  services::ProcessingResult ProcessPurchase(const services::StoreTransaction& transaction);
  void OnPurchaseFailed(const services::StoreProduct& product,
                        services::PurchaseFailureReason reason);
  void HandOverWaiting();

  services::StoreService* store_ = nullptr;
  bool started_ = false;
  Completion onCompeleteAction;
  std::string pendingProductId_;
  Redelivery redelivery_;
  std::function<void(const std::string& productId)> restoreGrant_;
  std::vector<Purchase> waiting_;
};

}  // namespace Varnholt
