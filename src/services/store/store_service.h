#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

enum class ProductType { Consumable, NonConsumable };

struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  // The list price in the currency's smallest unit, where the catalogue names one; a price the
  // store is given for the product goes before it.
  std::optional<std::int64_t> listPriceMinorUnits;
  // The currency of the list price; empty: the store's own.
  std::string listCurrency = {};
};

struct StoreProduct {
  std::string id;
  ProductType type = ProductType::Consumable;
  // As the store shows it, "$0.99".
  std::string localizedPriceString;
  // The price as a decimal text with a point, "0.99"; "1200" for a currency without cents.
  std::string localizedPrice;
  // In the currency's smallest unit (cents, or whole yen).
  std::int64_t priceMinorUnits = 0;
  std::string isoCurrencyCode;
  bool availableToPurchase = false;
  // An owned non-consumable, or a product with a purchase not yet confirmed by the game.
  bool hasReceipt = false;
  std::string receipt;
  std::string transactionId;
};

struct StoreTransaction {
  std::string transactionId;
  std::string orderId;
  std::string receipt;
  StoreProduct product;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable };

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};

std::string_view ReasonName(InitializationFailureReason reason);
std::string_view ReasonName(PurchaseFailureReason reason);

// Complete: the game has granted the content. Pending: it will confirm later with
// StoreService::ConfirmPendingPurchase; until then the purchase is offered again at every start.
enum class ProcessingResult { Complete, Pending };

// What the store calls back; every call arrives through the store's post function.
struct StoreListener {
  std::function<void()> onInitialized;
  std::function<void(InitializationFailureReason)> onInitializeFailed;
  std::function<ProcessingResult(const StoreTransaction&)> processPurchase;
  std::function<void(const StoreProduct&, PurchaseFailureReason)> onPurchaseFailed;
};

// The app store. Each Purchase call ends in exactly one processPurchase or onPurchaseFailed.
class StoreService {
 public:
  virtual ~StoreService() = default;

  // Reports onInitialized (or onInitializeFailed), then hands every purchase the game has not
  // confirmed to processPurchase, then, once per run, every owned non-consumable, as a store
  // does for products it already holds at start-up.
  virtual void Initialize(std::vector<ProductDefinition> catalogue, StoreListener listener) = 0;
  virtual bool IsInitialized() const = 0;

  // Empty for an id the catalogue lacks.
  virtual std::optional<StoreProduct> GetProduct(const std::string& id) const = 0;
  virtual std::vector<StoreProduct> Products() const = 0;

  virtual void Purchase(const std::string& productId) = 0;
  virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;

  // Hands every owned non-consumable to processPurchase again, then done(true); done(false)
  // when the store is not initialised.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

}  // namespace services
