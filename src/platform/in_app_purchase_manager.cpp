#include "platform/in_app_purchase_manager.h"

#include <utility>

#include "engine/log/log.h"

namespace Varnholt {

void InAppPurchaseManager::Init() {
  if (store_ == nullptr) {
    engine::Log().info("No store is available: purchases stay closed this run");
  }
}

void InAppPurchaseManager::InitializePurchasing(
    std::vector<services::ProductDefinition> catalogue) {
  if (started_ || store_ == nullptr) {
    return;
  }
  started_ = true;
  const engine::Handle<InAppPurchaseManager> self(this);
  services::StoreListener listener;
  listener.onInitialized = [] { engine::Log().info("OnInitialized : PASS"); };
  listener.onInitializeFailed = [](services::InitializationFailureReason reason) {
    engine::Log().warn("OnInitializeFailed InitializationFailureReason:{}",
                       services::ReasonName(reason));
  };
  listener.processPurchase = [self](const services::StoreTransaction& transaction) {
    InAppPurchaseManager* manager = self.Get();
    return manager == nullptr ? services::ProcessingResult::Pending
                              : manager->ProcessPurchase(transaction);
  };
  listener.onPurchaseFailed = [self](const services::StoreProduct& product,
                                     services::PurchaseFailureReason reason) {
    if (InAppPurchaseManager* manager = self.Get()) {
      manager->OnPurchaseFailed(product, reason);
    }
  };
  store_->Initialize(std::move(catalogue), std::move(listener));
}

void InAppPurchaseManager::BuyProductID(const std::string& productId, int idx,
                                        Completion callback) {
  const auto fail = [&callback] {
    if (callback) {
      callback(Result::Failed, {});
    }
  };
  if (!IsInitialized()) {
    engine::Log().warn("BuyProductID FAIL. Not initialized.");
    return fail();
  }
  const auto product = store_->GetProduct(productId);
  if (!product || !product->availableToPurchase) {
    engine::Log().warn(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available "
        "for purchase");
    return fail();
  }
  if (onCompeleteAction) {
    // The waiting purchase keeps its answer; replacing it would leave it never answered.
    engine::Log().warn("BuyProductID: FAIL. Another purchase is still in progress");
    return fail();
  }
  engine::Log().info("Purchasing product asychronously: '{}'", productId);
  onCompeleteAction = std::move(callback);
  pendingProductId_ = productId;
  tableIdx = idx;
  store_->Purchase(productId);
}

services::ProcessingResult InAppPurchaseManager::ProcessPurchase(
    const services::StoreTransaction& transaction) {
  Purchase purchase{transaction.transactionId, transaction.product.id};
  if (onCompeleteAction && purchase.productId == pendingProductId_) {
    engine::Log().info("Processing transaction: {}", purchase.transactionId);
    Completion done = std::move(onCompeleteAction);
    onCompeleteAction = {};
    pendingProductId_.clear();
    // Confirmed by the game once the grant is saved.
    done(Result::Success, purchase);
    return services::ProcessingResult::Pending;
  }
  engine::Log().info("Recovery Transaction: {}", purchase.productId);
  waiting_.push_back(std::move(purchase));
  HandOverWaiting();
  return services::ProcessingResult::Pending;
}

void InAppPurchaseManager::OnPurchaseFailed(const services::StoreProduct& product,
                                            services::PurchaseFailureReason reason) {
  engine::Log().info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", product.id,
                     services::ReasonName(reason));
  if (!onCompeleteAction) {
    return;
  }
  Completion done = std::move(onCompeleteAction);
  onCompeleteAction = {};
  pendingProductId_.clear();
  done(Result::Failed, {});
}

void InAppPurchaseManager::ConfirmPurchase(const std::string& transactionId) {
  if (!transactionId.empty() && store_ != nullptr) {
    store_->ConfirmPendingPurchase(transactionId);
  }
}

void InAppPurchaseManager::SetRedeliveryHandler(Redelivery handler) {
  redelivery_ = std::move(handler);
  HandOverWaiting();
}

void InAppPurchaseManager::RestorePurchase(std::function<void(Result)> callback) {
  const auto answer = [&callback](Result result) {
    if (callback) {
      callback(result);
    }
  };
  if (!IsInitialized()) {
    engine::Log().warn("RestorePurchases FAIL. Not initialized.");
    return answer(Result::Failed);
  }
  bool found = false;
  for (const char* productId : {NoAds_productID, MultiRevenue_productID}) {
    const auto product = store_->GetProduct(productId);
    if (!product || !product->hasReceipt) {
      continue;
    }
    found = true;
    if (restoreGrant_) {
      restoreGrant_(productId);
    }
  }
  answer(found ? Result::Success : Result::Failed);
}

void InAppPurchaseManager::HandOverWaiting() {
  if (!redelivery_) {
    return;
  }
  std::vector<Purchase> waiting = std::move(waiting_);
  waiting_.clear();
  for (const Purchase& purchase : waiting) {
    if (redelivery_(purchase)) {
      ConfirmPurchase(purchase.transactionId);
    } else {
      // Left unconfirmed: the store offers it again at the next start.
      engine::Log().warn("store purchase of \"{}\" is kept for a later start", purchase.productId);
    }
  }
}

}  // namespace Varnholt
