/*
 * Runs store purchases from request to confirmation and routes each delivered transaction one of
 * two ways. If a request is waiting, its stored callback is answered and the caller later reports
 * the grant through MarkGranted and ConfirmPurchase. If none is waiting, the transaction goes to
 * the redelivery handler, or queues in waiting_ until one is set. The callback doubles as the
 * "purchase in progress" flag, so it is emptied before it is called. The store and ledger have to
 * be set before InitializePurchasing, which hooks up the listener through which deliveries arrive.
 */
#include "platform/in_app_purchase_manager.h"

#include <algorithm>
#include <utility>

#include "core/config.h"
#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "platform/analytics_catalogue.h"
#include "platform/plugin_system.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "systems/shop_system.h"

namespace Varnholt {
namespace {

// The switch has no default, so a compiler can warn when a location is added; a value not listed
// ends up as "none".
std::string PlaceName(ShopSystem::InAppPurchaseLocation location) {
  switch (location) {
    case ShopSystem::InAppPurchaseLocation::shop:
      return "shop";
    case ShopSystem::InAppPurchaseLocation::popup:
      return "popup";
    case ShopSystem::InAppPurchaseLocation::none:
      break;
  }
  return "none";
}

}  // namespace

void InAppPurchaseManager::Init() {
  if (store_ == nullptr) {
    engine::Log().info("No store is available: purchases stay closed this run");
  }
}

void InAppPurchaseManager::InitializePurchasing(
    std::vector<services::ProductDefinition> catalogue) {
  // Without a store, started_ stays false, so a call made after SetStore can still open it.
  if (started_ || store_ == nullptr) {
    return;
  }
  started_ = true;
  engine::Log().info("InitializePurchasing: {} products", catalogue.size());
  // The listener lives in the store and may fire after this component is gone. The callbacks
  // therefore hold a handle and look the manager up each time instead of capturing `this`.
  const engine::Handle<InAppPurchaseManager> self(this);
  services::StoreListener listener;
  listener.onInitialized = [] { engine::Log().info("OnInitialized : PASS"); };
  listener.onInitializeFailed = [](services::InitializationFailureReason reason) {
    engine::Log().warn("OnInitializeFailed InitializationFailureReason:{}",
                       services::ReasonName(reason));
  };
  // With the manager gone nobody can grant the content, so the answer is Pending and the
  // transaction stays open.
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
  // Captures the parameter by reference, so it is only usable until `callback` is moved into
  // onCompeleteAction below.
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
    // The waiting request keeps its answer; replacing it would leave it never answered.
    engine::Log().warn("BuyProductID: FAIL. Another purchase is still in progress");
    return fail();
  }
  engine::Log().info("Purchasing product asychronously: '{}'", productId);
  // The request is stored in full before the store is called. Should the store deliver or fail
  // from inside Purchase, ProcessPurchase and Answer already find the callback and the product id
  // they compare against.
  onCompeleteAction = std::move(callback);
  pendingProductId_ = productId;
  tableIdx = idx;
  store_->Purchase(productId);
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
  if (onCompeleteAction) {
    engine::Log().warn("RestorePurchases FAIL. A purchase is still in progress");
    return answer(Result::Failed);
  }
  // Both products are checked even after the first hit, so a player owning both gets two ownership
  // calls and one Success. The result depends on the receipts alone, whether or not an ownership
  // handler is set.
  bool found = false;
  for (const char* productId : {NoAds_productID, MultiRevenue_productID}) {
    if (checkItemBought(productId)) {
      found = true;
      if (ownership_) {
        ownership_(productId);
      }
    }
  }
  answer(found ? Result::Success : Result::Failed);
}

// Returns nothing, and logs an error, for an empty id or a store that is not ready; what the store
// itself does not know is passed on as it answers.
std::optional<services::StoreProduct> InAppPurchaseManager::GetProduct(
    const std::string& productID) const {
  if (store_ != nullptr && store_->IsInitialized() && !productID.empty()) {
    return store_->GetProduct(productID);
  }
  engine::Log().error("product attempted to get unknown product {}", productID);
  return std::nullopt;
}

// False also means "cannot tell yet" while the store is not initialized, so it is no proof that
// the product is not owned.
bool InAppPurchaseManager::checkItemBought(const std::string& productId) const {
  if (!IsInitialized()) {
    return false;
  }
  const auto product = store_->GetProduct(productId);
  return product && product->hasReceipt;
}

bool InAppPurchaseManager::checkItemBougthAnything() const {
  if (!IsInitialized()) {
    return false;
  }
  const auto products = store_->Products();
  return std::any_of(products.begin(), products.end(),
                     [](const services::StoreProduct& product) { return product.hasReceipt; });
}

services::ProcessingResult InAppPurchaseManager::ProcessPurchase(
    const services::StoreTransaction& transaction) {
  // Comes before the routing because both routes read or advance the ledger row for this
  // transaction.
  RecordInLedger(transaction);
  if (!onCompeleteAction) {
    return ReplayPath({transaction.transactionId, transaction.product.id});
  }
  if (transaction.product.id != pendingProductId_) {
    // Not what the waiting request paid for: it must not answer it. It stays unconfirmed and
    // is finished at the next start like any other left-over transaction.
    engine::Log().warn("Transaction {} of '{}' refused: the purchase asked for '{}'",
                       transaction.transactionId, transaction.product.id, pendingProductId_);
    return services::ProcessingResult::Pending;
  }
  // From here the waiting callback is answered on every path, so the request cannot stay open.
  return PurchasePath(transaction);
}

services::ProcessingResult InAppPurchaseManager::PurchasePath(
    const services::StoreTransaction& transaction) {
  if (!IsInitialized()) {
    Answer(Result::Failed);
    return services::ProcessingResult::Pending;
  }
  if (transaction.product.id.empty()) {
    engine::Log().warn("Attempted to process purchase with unknown product. Ignoring");
    Answer(Result::Failed);
    return services::ProcessingResult::Pending;
  }
  if (transaction.product.receipt.empty()) {
    engine::Log().warn("Attempted to process purchase with no receipt: ignoring");
    Answer(Result::Failed);
    return services::ProcessingResult::Pending;
  }
  // The comparison relies on the ledger states being ordered pending, granted, saved, confirmed.
  // Saved and Confirmed stop here, while Pending and Granted go on because no save on disk holds
  // them yet. Without a ledger there is no state and the check is skipped.
  if (const auto state = LedgerStateOf(transaction.transactionId);
      state && *state >= services::LedgerState::Saved) {
    // A transaction id is granted once: this one is on disk already.
    engine::Log().warn("Transaction {} was granted before; not granted again",
                       transaction.transactionId);
    Answer(Result::Failed);
    ConfirmPurchase(transaction.transactionId);
    return services::ProcessingResult::Complete;
  }
  engine::Log().info("Processing transaction: {}", transaction.transactionId);
  // Must precede Answer: the callback may start another purchase, which would overwrite the
  // tableIdx these events report.
  SendPurchaseEvents(transaction);
  // Confirmed by the game once its grant is saved.
  Answer(Result::Success, {transaction.transactionId, transaction.product.id});
  // Complete would let the store close the transaction now, before the save; ConfirmPurchase
  // closes it later.
  return services::ProcessingResult::Pending;
}

void InAppPurchaseManager::SendPurchaseEvents(const services::StoreTransaction& transaction) {
  // Purchases are counted in the loaded player data only; asking for the root would make one.
  GameRoot* root = GameRoot::LoadComplete() ? GameRoot::Instance() : nullptr;
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  user.AddRecordCount(Config::RecordCountKeys::BuyInAppCountTotal, 1);
  // Read after the increment, so the first purchase ever counted gives 1, which the PurchaseFirst
  // test below depends on. The count rises even when there is no analytics object.
  const int count = user.GetRecordCount(Config::RecordCountKeys::BuyInAppCountTotal);
  VhAnalyticsProp* analytics = root->PluginSystem().AnalyticsProp.get();
  if (analytics == nullptr) {
    return;
  }
  // Stage 0 stands in when no mode is loaded.
  const int stage = user.CurMode == nullptr ? 0 : user.CurMode->GetStageData().StageIdx;
  // Any game type other than Main counts as event play; in Main the mission order is replaced by
  // the "no mission" value.
  const int mission = analytics_catalogue::MissionValue(
      root->CurGameType != GameType::Main, user.userEventData.MissionOrderProperty.Value());
  const std::string place = PlaceName(root->ShopSystem().curLocation);
  const auto send = [analytics](const AnalyticsEvent& event) {
    analytics->AllEvent(IngameEventType::None, event.name, event.args);
  };
  send(analytics_catalogue::PurchaseInapp(stage, tableIdx, count, place, mission));
  if (count == 1) {
    send(analytics_catalogue::PurchaseFirst(tableIdx, stage, place, mission));
  }
  std::string price = transaction.product.localizedPrice;
  std::replace(price.begin(), price.end(), ',', '.');
  analytics->InAppPurchaseEvent(
      {transaction.product.isoCurrencyCode, transaction.product.id, price, transaction.orderId});
}

// Handles a delivery no request is waiting for, in three cases: already finished in this run,
// which only confirms again; no handler yet, which queues it; otherwise Finish decides.
services::ProcessingResult InAppPurchaseManager::ReplayPath(const Purchase& purchase) {
  engine::Log().info("Recovery Transaction");
  engine::Log().info("Recovery Product ID : {}", purchase.productId);
  if (finished_.count(purchase.transactionId) != 0) {
    ConfirmPurchase(purchase.transactionId);
    return services::ProcessingResult::Complete;
  }
  if (!redelivery_) {
    waiting_.push_back(purchase);
    return services::ProcessingResult::Pending;
  }
  return Finish(purchase) ? services::ProcessingResult::Complete
                          : services::ProcessingResult::Pending;
}

// Hands the handler the ledger state so it can tell a fresh transaction from one granted earlier.
// An unknown transaction, or a missing ledger, counts as Pending. Callers must make sure
// redelivery_ is set, since calling an empty std::function throws.
bool InAppPurchaseManager::Finish(const Purchase& purchase) {
  const services::LedgerState state =
      LedgerStateOf(purchase.transactionId).value_or(services::LedgerState::Pending);
  if (!redelivery_(purchase, state)) {
    // Left unconfirmed: the store offers it again at the next start.
    engine::Log().warn("store purchase of \"{}\" is kept for a later start", purchase.productId);
    return false;
  }
  // Noted before the store is told, so a repeated delivery arriving during confirmation is already
  // recognised.
  finished_.insert(purchase.transactionId);
  ConfirmPurchase(purchase.transactionId);
  return true;
}

void InAppPurchaseManager::OnPurchaseFailed(const services::StoreProduct& product,
                                            services::PurchaseFailureReason reason) {
  engine::Log().info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", product.id,
                     services::ReasonName(reason));
  // Does nothing when no request is waiting.
  Answer(Result::Failed);
}

void InAppPurchaseManager::Answer(Result result, const Purchase& purchase) {
  if (!onCompeleteAction) {
    return;
  }
  // The callback is moved to a local and the members are reset before it runs, so it may call
  // BuyProductID itself without being refused as "still in progress". The explicit reset is needed
  // because a moved-from std::function is not guaranteed to be empty.
  Completion done = std::move(onCompeleteAction);
  onCompeleteAction = {};
  pendingProductId_.clear();
  done(result, purchase);
}

// An existing row is left alone, so a redelivered transaction keeps the state it had reached
// instead of dropping back to Pending.
void InAppPurchaseManager::RecordInLedger(const services::StoreTransaction& transaction) {
  // The local store records its own; a store elsewhere would not, and the steps need a row.
  if (ledger_ == nullptr || transaction.transactionId.empty() ||
      ledger_->Find(transaction.transactionId)) {
    return;
  }
  ledger_->Add({transaction.transactionId, transaction.orderId, transaction.product.id,
                transaction.product.type, services::LedgerState::Pending});
}

void InAppPurchaseManager::MarkGranted(const std::string& transactionId) {
  if (ledger_ != nullptr && !transactionId.empty()) {
    ledger_->Advance(transactionId, services::LedgerState::Granted);
  }
}

// The order carries the crash recovery. Saved is written before the store is told, so if the run
// ends between the two steps, the next delivery finds Saved and is not taken for a new purchase.
// Confirmed is written last, once the store has been told. Call this only when the save is on
// disk.
void InAppPurchaseManager::ConfirmPurchase(const std::string& transactionId) {
  if (transactionId.empty()) {
    return;
  }
  if (ledger_ != nullptr) {
    ledger_->Advance(transactionId, services::LedgerState::Saved);
  }
  if (store_ != nullptr) {
    store_->ConfirmPendingPurchase(transactionId);
  }
  if (ledger_ != nullptr) {
    ledger_->Advance(transactionId, services::LedgerState::Confirmed);
  }
}

// No ledger and no such row give the same empty result.
std::optional<services::LedgerState> InAppPurchaseManager::LedgerStateOf(
    const std::string& transactionId) const {
  if (ledger_ == nullptr) {
    return std::nullopt;
  }
  const auto entry = ledger_->Find(transactionId);
  return entry ? std::optional(entry->state) : std::nullopt;
}

// Hands over the queue at once, so the handler may run inside this call and whatever it uses has
// to be ready beforehand.
void InAppPurchaseManager::SetRedeliveryHandler(Redelivery handler) {
  redelivery_ = std::move(handler);
  HandOverWaiting();
}

void InAppPurchaseManager::HandOverWaiting() {
  if (!redelivery_) {
    return;
  }
  // The queue is emptied first and a local copy is walked, so a delivery queued while a handler
  // runs cannot disturb the loop. A purchase the handler declines is not queued again in this run.
  std::vector<Purchase> waiting = std::move(waiting_);
  waiting_.clear();
  for (const Purchase& purchase : waiting) {
    // The same transaction may have been queued twice; once the first copy finishes, its id is in
    // finished_ and the second is skipped.
    if (finished_.count(purchase.transactionId) == 0) {
      Finish(purchase);
    }
  }
}

}  // namespace Varnholt
