/*
 * Plays the part of a store, with a purchase ledger in place of a payment service. Construction
 * reads the price overrides and moves an old JSON ledger across, so both are settled before
 * Initialize takes the catalogue and the listener. A purchase passes its checks, becomes a pending
 * ledger entry and is then posted to Deliver, which hands it to the listener and confirms it if
 * the answer is Complete. Refusals take the other path, through Fail. Restores and redelivery
 * after a start also go through Deliver, and product receipts are worked out from the ledger
 * whenever a product is built.
 */
#include "services/store/local_store.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/device/json_file.h"
#include "engine/device/unusable_file.h"
#include "engine/log/log.h"
#include "services/support/json_record.h"
#include "services/support/secure_random.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// Applies to the price list and to the old ledger alike: 4,194,304 bytes.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

// decimals has to be 0 or 2: the formatters test only for 0 and otherwise split the amount by 100
// and print two digits.
struct CurrencyFormat {
  std::string_view code;
  std::string_view sign;
  int decimals;
};

// Currencies the game is likely to meet, with the sign a store shows. Others print their code.
constexpr CurrencyFormat kCurrencies[] = {
    {"USD", "$", 2}, {"EUR", "€", 2},   {"GBP", "£", 2},   {"JPY", "¥", 0},
    {"KRW", "₩", 0}, {"TWD", "NT$", 0}, {"CAD", "CA$", 2}, {"AUD", "A$", 2},
};

// The match is exact, so "usd" does not find "USD". Null means an unlisted currency, for which
// callers assume two decimals.
const CurrencyFormat* FindCurrency(std::string_view code) {
  const auto it = std::find_if(std::begin(kCurrencies), std::end(kCurrencies),
                               [code](const CurrencyFormat& c) { return c.code == code; });
  return it == std::end(kCurrencies) ? nullptr : it;
}

int Decimals(std::string_view currency) {
  const CurrencyFormat* format = FindCurrency(currency);
  return format == nullptr ? 2 : format->decimals;
}

// Works from the right so that a comma never shifts a position still to come: "1234567" gets one
// at 4, giving "1234,567", then one at 1, giving "1,234,567". Stopping at 0 keeps "123" free of a
// leading comma. The number must not be negative, as the minus sign would count as a digit.
std::string Grouped(std::int64_t whole) {
  std::string digits = std::to_string(whole);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

// Gives nothing for any other spelling, so that ReadLegacyLedger can refuse the file instead of
// guessing whether a product is owned for good.
std::optional<ProductType> ParseType(const std::string& text) {
  if (text == "consumable")
    return ProductType::Consumable;
  if (text == "non_consumable")
    return ProductType::NonConsumable;
  return std::nullopt;
}

}  // namespace

// Without a default branch a compiler can warn when a new reason is left out of the switch; the
// last return serves values outside the enumeration.
std::string_view ReasonName(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
  }
  return "Unknown";
}

std::string_view ReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

std::optional<StoreOutcome> ParseStoreOutcome(std::string_view text) {
  if (text == "success")
    return StoreOutcome::Success;
  if (text == "fail")
    return StoreOutcome::Fail;
  if (text == "cancel")
    return StoreOutcome::Cancel;
  return std::nullopt;
}

// Has no sign and no grouping, unlike FormatPrice: 1234567 in USD gives "12345.67". The padding to
// two digits matters for small remainders, as 5 cents must read "0.05" and not "0.5".
std::string FormatDecimalPrice(std::int64_t minorUnits, std::string_view currency) {
  const int decimals = Decimals(currency);
  if (decimals == 0)
    return std::to_string(minorUnits);
  return fmt::format("{}.{:02}", minorUnits / 100, minorUnits % 100);
}

// Only the whole part is grouped: 1234567 in USD splits into 12345 and 67 and prints "$12,345.67".
std::string FormatPrice(std::int64_t minorUnits, std::string_view currency) {
  const CurrencyFormat* format = FindCurrency(currency);
  const int decimals = format == nullptr ? 2 : format->decimals;
  const std::string amount =
      decimals == 0 ? Grouped(minorUnits)
                    : fmt::format("{}.{:02}", Grouped(minorUnits / 100), minorUnits % 100);
  if (format == nullptr)
    return fmt::format("{} {}", amount, currency);
  return fmt::format("{}{}", format->sign, amount);
}

LocalStore::LocalStore(LocalStoreConfig config, PostTask post)
    : config_(std::move(config)), post_(std::move(post)) {
  // Both calls read config_, because the parameter has been moved from by now. The migration has
  // to be over before Initialize walks the ledger, or unconfirmed purchases from the old file
  // would not be offered again in this run.
  LoadPrices();
  MigrateLegacyLedger();
}

void LocalStore::LoadPrices() {
  const auto& file = config_.priceListFile;
  auto read = engine::ReadJsonObjectFile<Json>(file, kMaxFileBytes);
  // A damaged list is dropped as a whole. prices_ stays empty, and MakeProduct then uses the
  // catalogue's price or the configured default.
  if (read.Damaged()) {
    engine::SetAsideUnusableFile("store", file, read.problem,
                                 "every product costs the default price", config_.clock);
    return;
  }
  if (read.status != engine::JsonFileStatus::Read)
    return;
  for (const auto& [id, entry] : read.value.items()) {
    // MakeProduct takes an entry of this list in full, so fields the entry leaves out come from
    // the configuration and not from the product's catalogue definition.
    Price price{config_.defaultPriceMinorUnits, config_.defaultCurrency, {}, true};
    if (!entry.is_object()) {
      engine::Log().warn("store: price of \"{}\" in \"{}\" is not an object; the default applies",
                         id, file.string());
      // Stored and not just skipped, so that the configured default applies even to a product with
      // a price of its own in the catalogue.
      prices_[id] = price;
      continue;
    }
    if (const auto it = entry.find("cents"); it != entry.end()) {
      // Zero is a valid price; 1.99, "199" and -5 are not. A whole number too large for the signed
      // type turns negative in the conversion and is turned down as well.
      if (it->is_number_integer() && it->get<std::int64_t>() >= 0) {
        price.minorUnits = it->get<std::int64_t>();
      } else {
        // A price that does not read must not turn into a free product.
        engine::Log().warn("store: \"{}\" in \"{}\" has no valid price; it cannot be bought", id,
                           file.string());
        price.available = false;
      }
    }
    // Named again: clang 14 cannot capture a structured binding in a lambda.
    const std::string& product = id;
    // A field of the wrong type costs only that field: the price keeps the default it started with
    // and the rest of the entry still counts.
    const auto mistyped = [&file, &product](std::string_view field) {
      engine::Log().warn("store: field \"{}\" of \"{}\" in \"{}\" has the wrong type; ignored",
                         field, product, file.string());
    };
    if (const auto it = entry.find("currency"); it != entry.end()) {
      if (it->is_string())
        price.currency = it->get<std::string>();
      else
        mistyped("currency");
    }
    if (const auto it = entry.find("text"); it != entry.end()) {
      if (it->is_string())
        price.text = it->get<std::string>();
      else
        mistyped("text");
    }
    if (const auto it = entry.find("available"); it != entry.end()) {
      // The list can withdraw a product but not bring back one whose price was refused: {"cents":
      // "199", "available": true} stays unavailable.
      if (it->is_boolean())
        price.available = price.available && it->get<bool>();
      else
        mistyped("available");
    }
    prices_[id] = std::move(price);
  }
}

void LocalStore::MigrateLegacyLedger() {
  const auto& file = config_.legacyLedgerFile;
  if (file.empty())
    return;
  auto read = engine::ReadJsonObjectFile<Json>(file, kMaxFileBytes);
  // The usual case once a migration has succeeded, since the file then has another name.
  if (read.status == engine::JsonFileStatus::Missing)
    return;
  std::vector<LedgerEntry> entries;
  // Damage to the file and faults in its content end the same way. Entries read before a fault was
  // found are dropped with it, so the old ledger moves completely or not at all.
  const std::string problem = read.Damaged() ? read.problem : ReadLegacyLedger(read.value, entries);
  if (!problem.empty()) {
    // Kept for a person to recover owned products from; never overwritten.
    engine::SetAsideUnusableFile("store", file, problem, "nothing of it is moved to the ledger",
                                 config_.clock);
    return;
  }
  // Entries already moved by a migration cut short keep what has happened to them since.
  if (config_.ledger == nullptr || !config_.ledger->AddMissing(entries)) {
    engine::Log().error(
        "store: \"{}\" cannot be moved into the ledger; it is kept for the next start",
        file.string());
    return;
  }
  // Renaming comes after the ledger has taken the entries. The other way round, a crash between
  // the two steps would leave purchases in a file that is no longer read. If the rename fails, the
  // next start repeats the move and AddMissing adds just what is not there yet.
  std::filesystem::path done = file;
  done += ".migrated";
  std::error_code error;
  std::filesystem::rename(file, done, error);
  if (error)
    engine::Log().error("store: \"{}\" was moved into the ledger but cannot be renamed: {}",
                        file.string(), error.message());
  else
    engine::Log().info("store: {} transactions of \"{}\" moved into the ledger", entries.size(),
                       file.string());
}

// Stops at the first problem, and entries may then hold the records before it, so the caller must
// not use them unless the returned text is empty.
std::string LocalStore::ReadLegacyLedger(const Json& root,
                                         std::vector<LedgerEntry>& entries) const {
  const std::string file = config_.legacyLedgerFile.string();
  // The version is optional and only its type is checked; the number itself selects nothing.
  if (const auto version = root.find("version");
      version != root.end() && !version->is_number_integer())
    return fmt::format("\"version\" in \"{}\" is a {}, not a whole number", file,
                       version->type_name());
  const auto list = root.find("transactions");
  // An object without the list counts as a ledger with no transactions, not as a fault.
  if (list == root.end())
    return {};
  if (!list->is_array())
    return fmt::format("\"transactions\" in \"{}\" is a {}, not a list", file, list->type_name());
  std::size_t index = 0;
  for (const auto& item : *list) {
    // Entries are counted from 0 in messages, so the first one is "entry 0".
    JsonRecord record(item, fmt::format("entry {} of \"transactions\" in \"{}\"", index++, file));
    LedgerEntry entry;
    entry.transactionId = record.Name("transaction_id");
    entry.orderId = record.Text("order_id");
    entry.productId = record.Name("product_id");
    const std::string typeName = record.Text("type");
    const std::string state = record.Text("state");
    const auto type = ParseType(typeName);
    // Asking Ok first keeps the earlier message: a record that lacks its type is reported for that
    // and not for an unknown type "".
    if (record.Ok() && !type)
      record.Refuse(fmt::format("{} has the unknown type \"{}\"", record.Where(), typeName));
    if (record.Ok() && state != "pending" && state != "confirmed")
      record.Refuse(fmt::format("{} has the unknown state \"{}\"", record.Where(), state));
    // Has to stand before type is dereferenced, because an unknown type leaves it empty.
    if (!record.Ok())
      return record.Problem();
    entry.type = *type;
    // The old file knew only these two: what it held unconfirmed was never granted for sure.
    entry.state = state == "confirmed" ? LedgerState::Confirmed : LedgerState::Pending;
    entries.push_back(std::move(entry));
  }
  return {};
}

// Returns a copy, so a loop over it is not disturbed when a listener changes the ledger. A store
// without a ledger looks like one with no purchases.
std::vector<LedgerEntry> LocalStore::Ledger() const {
  return config_.ledger == nullptr ? std::vector<LedgerEntry>() : config_.ledger->Entries();
}

// The pointer leads into catalogue_ and is good only until the next Initialize replaces it.
const ProductDefinition* LocalStore::FindDefinition(const std::string& id) const {
  const auto it = std::find_if(catalogue_.begin(), catalogue_.end(),
                               [&id](const ProductDefinition& d) { return d.id == id; });
  return it == catalogue_.end() ? nullptr : &*it;
}

StoreProduct LocalStore::MakeProduct(const ProductDefinition& definition) const {
  StoreProduct product;
  product.id = definition.id;
  product.type = definition.type;
  // Amount and currency are chosen as a pair. A product listed in JPY but without a price costs
  // the default 99 in USD, "$0.99", and does not become "¥99".
  Price price{definition.listPriceMinorUnits.value_or(config_.defaultPriceMinorUnits),
              definition.listPriceMinorUnits && !definition.listCurrency.empty()
                  ? definition.listCurrency
                  : config_.defaultCurrency,
              {},
              true};
  if (const auto it = prices_.find(definition.id); it != prices_.end())
    price = it->second;
  product.priceMinorUnits = price.minorUnits;
  product.isoCurrencyCode = price.currency;
  product.localizedPrice = FormatDecimalPrice(price.minorUnits, price.currency);
  product.localizedPriceString =
      price.text.empty() ? FormatPrice(price.minorUnits, price.currency) : price.text;
  product.availableToPurchase = price.available;
  for (const auto& entry : Ledger()) {
    if (entry.productId != definition.id)
      continue;
    // A confirmed consumable is used up and shows no receipt, while an owned product keeps its
    // own. With several matching entries the last one in the ledger wins.
    if (entry.state != LedgerState::Confirmed || entry.type == ProductType::NonConsumable) {
      product.hasReceipt = true;
      product.transactionId = entry.transactionId;
      product.receipt = Json({{"Store", "LocalStore"},
                              {"TransactionID", entry.transactionId},
                              {"Payload", entry.productId}})
                            .dump();
    }
  }
  return product;
}

StoreTransaction LocalStore::MakeTransaction(const LedgerEntry& entry) const {
  StoreTransaction transaction;
  transaction.transactionId = entry.transactionId;
  transaction.orderId = entry.orderId;
  // A product may have left the catalogue since it was bought. Its transaction is still delivered,
  // built from the id and type kept in the ledger.
  const ProductDefinition* definition = FindDefinition(entry.productId);
  transaction.product = MakeProduct(
      definition ? *definition : ProductDefinition{entry.productId, entry.type, std::nullopt, {}});
  transaction.receipt = Json({{"Store", "LocalStore"},
                              {"TransactionID", entry.transactionId},
                              {"Payload", entry.productId}})
                            .dump();
  // Replaces what MakeProduct found, which may be the receipt of another entry for the same
  // product, or none for a confirmed consumable.
  transaction.product.receipt = transaction.receipt;
  transaction.product.transactionId = entry.transactionId;
  transaction.product.hasReceipt = true;
  return transaction;
}

// Catalogue and listener change at once but initialized_ only in the posted task, so a purchase
// made between a first call and that task fails with PurchasingUnavailable.
void LocalStore::Initialize(std::vector<ProductDefinition> catalogue, StoreListener listener) {
  catalogue_ = std::move(catalogue);
  listener_ = std::move(listener);
  post_([this] {
    if (catalogue_.empty()) {
      initialized_ = false;
      engine::Log().warn("store: initialised with no products");
      if (listener_.onInitializeFailed)
        listener_.onInitializeFailed(InitializationFailureReason::NoProductsAvailable);
      return;
    }
    // Set before the callback so that the listener can already buy from inside onInitialized.
    initialized_ = true;
    if (listener_.onInitialized)
      listener_.onInitialized();
    std::vector<std::string> redeliver;
    const std::vector<LedgerEntry> ledger = Ledger();
    for (const auto& entry : ledger) {
      if (entry.state != LedgerState::Confirmed)
        redeliver.push_back(entry.transactionId);
    }
    // Unconfirmed purchases are offered after every successful initialisation, owned products only
    // after the first one of this object; later they come back through RestoreTransactions. The
    // ids are gathered before any delivery because delivering can change entry states.
    if (!ownedReplayed_) {
      ownedReplayed_ = true;
      for (const auto& entry : ledger) {
        if (entry.state == LedgerState::Confirmed && entry.type == ProductType::NonConsumable)
          redeliver.push_back(entry.transactionId);
      }
    }
    for (const auto& id : redeliver)
      Deliver(id);
  });
}

std::optional<StoreProduct> LocalStore::GetProduct(const std::string& id) const {
  const ProductDefinition* definition = FindDefinition(id);
  if (definition == nullptr)
    return std::nullopt;
  return MakeProduct(*definition);
}

std::vector<StoreProduct> LocalStore::Products() const {
  std::vector<StoreProduct> products;
  for (const auto& definition : catalogue_)
    products.push_back(MakeProduct(definition));
  return products;
}

// The product is captured as it is now, and the listener hears of the failure from the queue,
// never from inside Purchase.
void LocalStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
  engine::Log().info("store: purchase of \"{}\" failed: {}", productId, ReasonName(reason));
  const ProductDefinition* definition = FindDefinition(productId);
  StoreProduct product;
  if (definition != nullptr)
    product = MakeProduct(*definition);
  else
    product.id = productId;
  post_([this, product = std::move(product), reason] {
    inFlight_.erase(product.id);
    if (listener_.onPurchaseFailed)
      listener_.onPurchaseFailed(product, reason);
  });
}

// Refusals for the state of the store or the product come before the scripted outcome is taken, so
// a refused attempt does not use one up.
void LocalStore::Purchase(const std::string& productId) {
  if (!initialized_)
    return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
  const ProductDefinition* definition = FindDefinition(productId);
  if (definition == nullptr)
    return Fail(productId, PurchaseFailureReason::ProductUnavailable);
  const StoreProduct product = MakeProduct(*definition);
  if (!product.availableToPurchase)
    return Fail(productId, PurchaseFailureReason::ProductUnavailable);
  if (inFlight_.count(productId) != 0)
    return Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
  for (const auto& entry : Ledger()) {
    if (entry.productId != productId)
      continue;
    // An unconfirmed entry blocks another purchase of the same product, whatever its type. A
    // confirmed consumable passes both tests and can be bought again.
    if (entry.state != LedgerState::Confirmed)
      return Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
    if (entry.type == ProductType::NonConsumable)
      return Fail(productId, PurchaseFailureReason::DuplicateTransaction);
  }

  StoreOutcome outcome = config_.outcome;
  // After one PushOutcome(Cancel) the next purchase to get this far is cancelled and the one after
  // it follows the configuration. Cancelled and declined purchases leave no trace in the ledger.
  if (!scripted_.empty()) {
    outcome = scripted_.front();
    scripted_.pop_front();
  }
  if (outcome == StoreOutcome::Cancel)
    return Fail(productId, PurchaseFailureReason::UserCancelled);
  if (outcome == StoreOutcome::Fail)
    return Fail(productId, PurchaseFailureReason::PaymentDeclined);

  const auto transactionId = SecureRandomHex(12);
  const auto orderId = SecureRandomHex(8);
  if (!transactionId || !orderId)
    return Fail(productId, PurchaseFailureReason::Unknown);
  const LedgerEntry entry{"local-" + *transactionId, "LOCAL." + *orderId, productId,
                          definition->type, LedgerState::Pending};
  // The pending record must be on disk before the game can grant anything; otherwise the
  // purchase is not made at all.
  if (config_.ledger == nullptr || !config_.ledger->Add(entry))
    return Fail(productId, PurchaseFailureReason::Unknown);
  engine::Log().info("store: purchase of \"{}\" recorded as {}", productId, entry.transactionId);
  inFlight_.insert(productId);
  post_([this, id = entry.transactionId, productId] {
    // Cleared before delivery so that a listener which confirms a consumable inside
    // processPurchase can buy it again right there.
    inFlight_.erase(productId);
    Deliver(id);
  });
}

// Reads the entry afresh, and an id the ledger does not know is passed over silently. Restores and
// redelivery use this too, so processPurchase can see one transaction id several times and must
// not grant it twice.
void LocalStore::Deliver(const std::string& transactionId) {
  const auto entry = config_.ledger == nullptr ? std::nullopt : config_.ledger->Find(transactionId);
  if (!entry)
    return;
  const StoreTransaction transaction = MakeTransaction(*entry);
  // With no handler the purchase counts as Pending: it stays unconfirmed and is offered again
  // after a later Initialize.
  const ProcessingResult result = listener_.processPurchase ? listener_.processPurchase(transaction)
                                                            : ProcessingResult::Pending;
  if (result == ProcessingResult::Complete)
    ConfirmPendingPurchase(transactionId);
}

void LocalStore::ConfirmPendingPurchase(const std::string& transactionId) {
  // Kept once confirmed: an owned product for restores, any id so it is never granted again.
  if (config_.ledger != nullptr)
    config_.ledger->Advance(transactionId, LedgerState::Confirmed);
}

void LocalStore::RestoreTransactions(std::function<void(bool)> done) {
  post_([this, done = std::move(done)] {
    // Checked when the task runs, not when the restore is requested, so one queued behind a
    // successful Initialize works if tasks run in order.
    if (!initialized_) {
      if (done)
        done(false);
      return;
    }
    std::vector<std::string> owned;
    for (const auto& entry : Ledger()) {
      if (entry.state == LedgerState::Confirmed && entry.type == ProductType::NonConsumable)
        owned.push_back(entry.transactionId);
    }
    for (const auto& id : owned)
      Deliver(id);
    // Reports true even when nothing was owned, and only after each owned product has been through
    // the listener.
    if (done)
      done(true);
  });
}

}  // namespace services
