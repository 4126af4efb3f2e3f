#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "services/store/store_service.h"

namespace Varnholt {

// The game's side of the store: starts purchases, answers each one once, and leaves every
// purchase unconfirmed until the game says its grant is saved, so a crash in between offers it
// again at the next start instead of losing it.
class InAppPurchaseManager : public engine::Trackable {
 public:
  enum class Result { Failed = 0, Success = 1 };
  static constexpr const char* NoAds_productID = "plumet_package_12_noads";
  static constexpr const char* MultiRevenue_productID = "plumet_permanent_revenuex2";

  // One purchase the store has made and the game has not confirmed yet.
  struct Purchase {
    std::string transactionId;
    std::string productId;
  };
  using Completion = std::function<void(Result, const Purchase&)>;
  // A purchase offered again from an earlier run; true once it is granted (or found granted)
  // and saved, which confirms it to the store.
  using Redelivery = std::function<bool(const Purchase&)>;

  // The store must outlive the manager.
  explicit InAppPurchaseManager(services::StoreService& store) : store_(store) {}

  // Starts the store with the catalogue once; later calls change nothing.
  void Init(std::vector<services::ProductDefinition> catalogue);
  bool IsInitialized() const { return store_.IsInitialized(); }

  // Answers `callback` exactly once: Failed at once when the store is not ready, the product
  // is unknown or not on sale, or another purchase is still waiting for its answer.
  void BuyProductID(const std::string& productId, int tableIdx, Completion callback);
  // The purchase's grant is saved: the store may forget it.
  void ConfirmPurchase(const std::string& transactionId);
  // Purchases redelivered before a handler was set wait for it.
  void SetRedeliveryHandler(Redelivery handler);

  bool IsPurchasing() const { return static_cast<bool>(onCompeleteAction); }
  int tableIdx = 0;

 private:
  services::ProcessingResult ProcessPurchase(const services::StoreTransaction& transaction);
  void OnPurchaseFailed(const services::StoreProduct& product,
                        services::PurchaseFailureReason reason);
  void HandOverWaiting();

  services::StoreService& store_;
  bool started_ = false;
  Completion onCompeleteAction;
  std::string pendingProductId_;
  Redelivery redelivery_;
  std::vector<Purchase> waiting_;
};

}  // namespace Varnholt
