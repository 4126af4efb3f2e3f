/*
 * Keeps store transactions in one SQLite table and moves each forward through its states. The
 * constructor sets the handle through Open, and a null handle afterwards makes each write answer
 * false. Add and AddMissing both write through Insert, while Find and Entries both turn rows back
 * into entries through ReadRow. Statements live only inside the method that prepares them, so none
 * is left open when Close runs.
 */
#include "services/store/purchase_ledger.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include "engine/device/file_io.h"
#include "engine/device/unusable_file.h"
#include "engine/log/log.h"

namespace services {
namespace {

// The UNIQUE id is what makes Add refuse a known transaction and AddMissing skip it. seq only
// keeps the order of insertion, which Entries sorts by. The numbers 0 to 3 are the values of
// LedgerState, so renumbering that enum would change the meaning of stored rows.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS transactions ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " transaction_id TEXT NOT NULL UNIQUE,"
    " order_id TEXT NOT NULL,"
    " product_id TEXT NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('consumable', 'non_consumable')),"
    " state INTEGER NOT NULL CHECK (state BETWEEN 0 AND 3));";

// Insert binds its placeholders and ReadRow reads its columns in this order; a change here must be
// made in both.
constexpr const char* kColumns = "transaction_id, order_id, product_id, type, state";

// Finalises a prepared statement on every way out.
class Statement {
 public:
  // A null handle or SQL that does not prepare leaves the statement null, so callers test the
  // object before they bind or step.
  Statement(sqlite3* db, const std::string& sql) {
    if (db == nullptr || sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK)
      statement_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement_); }
  // A copy would finalise the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  explicit operator bool() const { return statement_ != nullptr; }
  sqlite3_stmt* Get() const { return statement_; }

  // SQLITE_TRANSIENT has SQLite copy the bytes during the call, so a temporary string may be
  // bound. Parameter indices start at 1, while ReadRow's column indices start at 0.
  bool Text(int index, const std::string& text) {
    return sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
  }
  bool Int(int index, int value) { return sqlite3_bind_int(statement_, index, value) == SQLITE_OK; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// The text is fetched before its byte count because fetching may convert the value, and the count
// must be that of the converted text. NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = sqlite3_column_text(statement, column);
  return text == nullptr
             ? std::string()
             : std::string(reinterpret_cast<const char*>(text),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// These words are stored, and must match the schema's CHECK and the comparison in ReadRow.
std::string_view TypeName(ProductType type) {
  return type == ProductType::NonConsumable ? "non_consumable" : "consumable";
}

// Empty for a row the schema's checks should have kept out (a file changed by hand).
std::optional<LedgerEntry> ReadRow(sqlite3_stmt* statement) {
  LedgerEntry entry;
  entry.transactionId = ColumnText(statement, 0);
  entry.orderId = ColumnText(statement, 1);
  entry.productId = ColumnText(statement, 2);
  const std::string type = ColumnText(statement, 3);
  const int state = sqlite3_column_int(statement, 4);
  if (type != "consumable" && type != "non_consumable")
    return std::nullopt;
  // Checked before the cast, so a stored 7 gives no entry instead of a LedgerState without a name.
  if (state < static_cast<int>(LedgerState::Pending) ||
      state > static_cast<int>(LedgerState::Confirmed))
    return std::nullopt;
  entry.type = type == "consumable" ? ProductType::Consumable : ProductType::NonConsumable;
  entry.state = static_cast<LedgerState>(state);
  return entry;
}

// The chain stops at the first bind that fails. With orIgnore a row whose id is taken is skipped
// and the step still ends in SQLITE_DONE, so it counts as success; without it the same row fails.
bool Insert(sqlite3* db, const LedgerEntry& entry, bool orIgnore) {
  Statement insert(db, fmt::format("INSERT {} INTO transactions ({}) VALUES (?1, ?2, ?3, ?4, ?5)",
                                   orIgnore ? "OR IGNORE" : "", kColumns));
  return insert && insert.Text(1, entry.transactionId) && insert.Text(2, entry.orderId) &&
         insert.Text(3, entry.productId) && insert.Text(4, std::string(TypeName(entry.type))) &&
         insert.Int(5, static_cast<int>(entry.state)) && sqlite3_step(insert.Get()) == SQLITE_DONE;
}

}  // namespace

std::string_view LedgerStateName(LedgerState state) {
  switch (state) {
    case LedgerState::Pending:
      return "pending";
    case LedgerState::Granted:
      return "granted";
    case LedgerState::Saved:
      return "saved";
    case LedgerState::Confirmed:
      return "confirmed";
  }
  return "pending";
}

// Compares against LedgerStateName, so each spelling stands in one place. The match is exact:
// "saved" reads, "Saved" gives nothing.
std::optional<LedgerState> ParseLedgerState(std::string_view text) {
  for (const LedgerState state :
       {LedgerState::Pending, LedgerState::Granted, LedgerState::Saved, LedgerState::Confirmed}) {
    if (LedgerStateName(state) == text)
      return state;
  }
  return std::nullopt;
}

PurchaseLedger::PurchaseLedger(const std::filesystem::path& file, const engine::Clock* clock) {
  // SQLite opens whatever is at the path; a FIFO there would hang the start.
  if (const auto check = engine::CheckRegularFile(file);
      !check.Ok() && check.problem != engine::FileProblem::Missing) {
    engine::SetAsideUnusableFile("store", file, check.message, "starting a new purchase ledger",
                                 clock);
  }
  if (Open(file))
    return;
  // The text is built before Close because SQLite's message belongs to the open handle.
  const std::string problem =
      fmt::format("\"{}\" is no usable purchase ledger: {}", file.string(),
                  db_ != nullptr ? sqlite3_errmsg(db_) : "it cannot be opened");
  Close();
  if (std::filesystem::exists(file)) {
    // Kept whole for a person to recover owned products from; never written over.
    engine::SetAsideUnusableFile("store", file, problem, "starting a new purchase ledger", clock);
    // Open overwrites db_, so the first handle had to be closed before this second try.
    if (Open(file))
      return;
  }
  engine::Log().error("store: {}; no purchase can be recorded this run",
                      db_ != nullptr ? sqlite3_errmsg(db_) : problem);
  Close();
}

PurchaseLedger::~PurchaseLedger() {
  Close();
}

// A failure at any step may leave db_ set, which lets the constructor read the error; the
// constructor must then call Close.
bool PurchaseLedger::Open(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return false;
  // Waits up to 2000 ms for a lock held by another connection before a call fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  // FULL: a commit is on the disk before the call returns, so a grant that follows it can rely
  // on it.
  if (sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return false;
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
    return false;
  // A sound database answers with the single row "ok"; otherwise the first row describes damage
  // and the file is refused.
  Statement check(db_, "PRAGMA quick_check");
  return check && sqlite3_step(check.Get()) == SQLITE_ROW && ColumnText(check.Get(), 0) == "ok";
}

// Closing a null handle does nothing, so the destructor may follow an earlier Close.
void PurchaseLedger::Close() {
  sqlite3_close(db_);
  db_ = nullptr;
}

bool PurchaseLedger::Add(const LedgerEntry& entry) {
  if (db_ == nullptr)
    return false;
  if (!Insert(db_, entry, false)) {
    engine::Log().error("store: cannot record transaction {}: {}", entry.transactionId,
                        sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

bool PurchaseLedger::AddMissing(const std::vector<LedgerEntry>& entries) {
  if (db_ == nullptr)
    return false;
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
  // not halfway through the entries.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return false;
  for (const auto& entry : entries) {
    if (!Insert(db_, entry, true)) {
      engine::Log().error("store: cannot record transaction {}: {}", entry.transactionId,
                          sqlite3_errmsg(db_));
      // Takes back the rows already inserted by this call. The error is logged first, as another
      // SQLite call would replace the message.
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // A failed commit can leave the transaction open, and the next BEGIN would then be refused.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

bool PurchaseLedger::Advance(const std::string& transactionId, LedgerState state) {
  if (db_ == nullptr)
    return false;
  // The state < ?2 condition keeps states from going back: asking for Granted (1) on a Saved (2)
  // row changes nothing, while Pending (0) may go straight to Confirmed (3).
  Statement update(db_,
                   "UPDATE transactions SET state = ?2 WHERE transaction_id = ?1 AND state < ?2");
  if (!update || !update.Text(1, transactionId) || !update.Int(2, static_cast<int>(state)) ||
      sqlite3_step(update.Get()) != SQLITE_DONE) {
    engine::Log().error("store: cannot mark transaction {} {}: {}", transactionId,
                        LedgerStateName(state), sqlite3_errmsg(db_));
    return false;
  }
  if (sqlite3_changes(db_) > 0)
    return true;
  // Nothing changed: already there (fine) or no such transaction.
  return Find(transactionId).has_value();
}

// A row that is there but does not read gives the same empty answer as an unknown id.
std::optional<LedgerEntry> PurchaseLedger::Find(const std::string& transactionId) const {
  Statement select(db_,
                   fmt::format("SELECT {} FROM transactions WHERE transaction_id = ?1", kColumns));
  if (!select || !select.Text(1, transactionId) || sqlite3_step(select.Get()) != SQLITE_ROW)
    return std::nullopt;
  return ReadRow(select.Get());
}

std::vector<LedgerEntry> PurchaseLedger::Entries() const {
  std::vector<LedgerEntry> entries;
  Statement select(db_, fmt::format("SELECT {} FROM transactions ORDER BY seq", kColumns));
  if (!select)
    return entries;
  while (sqlite3_step(select.Get()) == SQLITE_ROW) {
    if (auto entry = ReadRow(select.Get()))
      entries.push_back(std::move(*entry));
    else
      engine::Log().warn("store: a ledger row of \"{}\" does not read; left out",
                         ColumnText(select.Get(), 0));
  }
  return entries;
}

}  // namespace services
