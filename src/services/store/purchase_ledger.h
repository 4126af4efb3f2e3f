#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/store/store_service.h"

struct sqlite3;

namespace engine {
class Clock;
}

namespace services {

// How far a store transaction has got. The order is the order of the steps: a state is never
// taken back. Pending: paid, not granted. Granted: the content is in the running game, maybe
// not on disk. Saved: the save holding the grant is on disk. Confirmed: the store was told.
enum class LedgerState { Pending = 0, Granted = 1, Saved = 2, Confirmed = 3 };

// "pending", "granted", "saved", "confirmed".
std::string_view LedgerStateName(LedgerState state);
std::optional<LedgerState> ParseLedgerState(std::string_view text);

struct LedgerEntry {
  std::string transactionId;
  std::string orderId;
  std::string productId;
  ProductType type = ProductType::Consumable;
  LedgerState state = LedgerState::Pending;

  friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

// Every store transaction of this device with its state, in an SQLite file of the data folder
// ("purchases.sqlite"), so a purchase is granted once across crashes: the store records it
// pending before the game hears of it, the game moves it on as its grant is made and saved,
// and a transaction id is known for good once it is in. Each write is its own committed
// transaction. Main thread only.
class PurchaseLedger {
 public:
  static constexpr std::string_view kFileName = "purchases.sqlite";

  // Opens or creates the file. One that is no usable ledger is moved aside ("<name>.bad-<time>")
  // and a fresh one is made in its place; when even that fails every write answers false.
  explicit PurchaseLedger(const std::filesystem::path& file, const engine::Clock* clock = nullptr);
  ~PurchaseLedger();
  PurchaseLedger(const PurchaseLedger&) = delete;
  PurchaseLedger& operator=(const PurchaseLedger&) = delete;

  bool IsOpen() const { return db_ != nullptr; }

  // A new transaction; false when it cannot be written or its id is taken.
  bool Add(const LedgerEntry& entry);
  // Adds the entries whose ids are not known yet, all in one commit; false when nothing could
  // be written.
  bool AddMissing(const std::vector<LedgerEntry>& entries);
  // Moves the transaction on to `state`; a state already reached or passed is kept as it is.
  // False when the id is unknown or the write failed.
  bool Advance(const std::string& transactionId, LedgerState state);

  std::optional<LedgerEntry> Find(const std::string& transactionId) const;
  // In the order they were added.
  std::vector<LedgerEntry> Entries() const;

 private:
  bool Open(const std::filesystem::path& file);
  void Close();

  sqlite3* db_ = nullptr;
};

}  // namespace services
