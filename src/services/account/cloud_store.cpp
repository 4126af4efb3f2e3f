/*
 * Keeps documents in two SQLite tables, one row per path and one row per named field, and turns
 * them back into maps of typed values. The public calls do the database work at once through Write
 * or Read, log a failure, and hand the result to the post function, so the callback runs when the
 * posted task does. All of them share the one connection opened by the constructor; when it is
 * null, requests are still answered, with Failed. A write is a single transaction, so a failed
 * upload leaves the earlier document in place.
 */
#include "services/account/cloud_store.h"

#include <sqlite3.h>

#include <utility>

#include <fmt/format.h>

#include "engine/device/file_io.h"
#include "engine/device/unusable_file.h"
#include "engine/log/log.h"

namespace services {
namespace {

// Field kinds as stored; the numbers are part of the file format.
enum FieldKind : int { kBytes = 0, kText = 1, kInteger = 2 };

constexpr const char* kSchema =
    "PRAGMA foreign_keys = ON;"
    "CREATE TABLE IF NOT EXISTS documents (path TEXT PRIMARY KEY NOT NULL);"
    "CREATE TABLE IF NOT EXISTS fields ("
    " path TEXT NOT NULL REFERENCES documents(path) ON DELETE CASCADE,"
    " name TEXT NOT NULL, kind INTEGER NOT NULL, value,"
    " PRIMARY KEY (path, name));";

// Finalises a prepared statement on every way out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // A failed prepare shows as a false Statement; the reason stays on the connection, where Error
    // can fetch it.
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
      statement_ = nullptr;
  }
  // Finalising a null statement does nothing, so a failed prepare needs no special case.
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* Get() const { return statement_; }
  explicit operator bool() const { return statement_ != nullptr; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // The length is passed explicitly, so text with a zero byte inside is stored whole.
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive the bind.
  // Parameter indexes start at 1.
  return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

// Reads the connection's latest error, so call it before anything else uses the connection.
std::string Error(sqlite3* db, std::string_view step) {
  return fmt::format("{}: {}", step, sqlite3_errmsg(db));
}

}  // namespace

SqliteCloudStore::SqliteCloudStore(const std::filesystem::path& file, PostTask post)
    : post_(std::move(post)) {
  // SQLite opens and reads whatever is at the path; a FIFO there would hang the start.
  if (const auto check = engine::CheckRegularFile(file);
      !check.Ok() && check.problem != engine::FileProblem::Missing) {
    engine::Log().error("cloud store: {}; the cloud store is unavailable", check.message);
    return;
  }
  std::string error;
  // Only the two codes that mean the content is not a usable database lead to setting the file
  // aside. Other failures, such as a locked file or denied access, leave it where it is.
  const int code = Open(file, error);
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
    // It may hold the only cloud copy of a save: kept for a person to recover, never replaced.
    engine::SetAsideUnusableFile("cloud store", file, error, "starting an empty cloud store");
    // This attempt decides the outcome: on success db_ is set and the check below stays quiet,
    // otherwise error now holds the newer reason.
    Open(file, error);
  }
  if (db_ == nullptr) {
    engine::Log().error("cloud store: {}; the cloud store is unavailable", error);
  }
}

int SqliteCloudStore::Open(const std::filesystem::path& file, std::string& error) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails, and it carries the error. The code
    // and message must be read before the close, and the handle still has to be closed; it is null
    // only when memory ran out.
    const int code = db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM;
    error = fmt::format("cannot open \"{}\": {}", file.string(),
                        db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    return code;
  }
  // Wait up to 2000 ms for a lock held by another connection before a call gives up as busy.
  sqlite3_busy_timeout(db_, 2000);
  char* message = nullptr;
  // SQLite reads the file first here: a file that is no database fails now, not at the open.
  const int code = sqlite3_exec(db_, kSchema, nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    error =
        fmt::format("cannot set up \"{}\": {}", file.string(), message ? message : "unknown error");
    // The message was allocated by SQLite and is already copied into error; freeing null is
    // harmless.
    sqlite3_free(message);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  return code;
}

SqliteCloudStore::~SqliteCloudStore() {
  sqlite3_close(db_);
}

void SqliteCloudStore::SetDocument(const std::string& path, const CloudDocument& document,
                                   std::function<void(CloudSetResult)> done) {
  CloudSetResult result = Write(path, document);
  if (result.status == CloudStatus::Failed)
    engine::Log().error("cloud store: writing \"{}\" failed: {}", path, result.error);
  // The lambda owns both the callback and the result, since this call has returned by the time it
  // runs. It is mutable so that the result can be moved out, which makes it good for one run.
  post_([done = std::move(done), result = std::move(result)]() mutable {
    if (done)
      done(std::move(result));
  });
}

void SqliteCloudStore::GetDocument(const std::string& path,
                                   std::function<void(CloudGetResult)> done) {
  CloudGetResult result = Read(path);
  if (result.status == CloudStatus::Failed)
    engine::Log().error("cloud store: reading \"{}\" failed: {}", path, result.error);
  post_([done = std::move(done), result = std::move(result)]() mutable {
    if (done)
      done(std::move(result));
  });
}

CloudSetResult SqliteCloudStore::Write(const std::string& path, const CloudDocument& document) {
  if (db_ == nullptr)
    return {CloudStatus::Failed, "the store is not open"};
  // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not halfway
  // through the replacement.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return {CloudStatus::Failed, Error(db_, "begin")};
  // The argument is built before the body runs, so Error still describes the failed step and not
  // the ROLLBACK.
  const auto rollback = [this](std::string why) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return CloudSetResult{CloudStatus::Failed, std::move(why)};
  };

  // Replacing the row drops the old fields through the cascade, so no field of an older
  // upload survives.
  {
    // Deleting a path that has no row also ends in SQLITE_DONE, so a first upload takes the same
    // route as a replacement.
    Statement remove(db_, "DELETE FROM documents WHERE path = ?1");
    if (!remove || !BindText(remove.Get(), 1, path) || sqlite3_step(remove.Get()) != SQLITE_DONE)
      return rollback(Error(db_, "delete"));
  }
  {
    // The parent row must exist before its fields, or the foreign key would refuse them.
    Statement insert(db_, "INSERT INTO documents (path) VALUES (?1)");
    if (!insert || !BindText(insert.Get(), 1, path) || sqlite3_step(insert.Get()) != SQLITE_DONE)
      return rollback(Error(db_, "insert document"));
  }
  Statement field(db_, "INSERT INTO fields (path, name, kind, value) VALUES (?1, ?2, ?3, ?4)");
  if (!field)
    return rollback(Error(db_, "prepare field"));
  for (const auto& [name, value] : document) {
    // One prepared statement serves all fields. A statement that has been stepped must be reset
    // before it accepts new bindings, and clearing them keeps a value of the previous field from
    // lingering.
    sqlite3_reset(field.Get());
    sqlite3_clear_bindings(field.Get());
    bool bound = BindText(field.Get(), 1, path) && BindText(field.Get(), 2, name);
    // An empty byte vector may have a null data pointer, which SQLite stores as NULL. The kind is
    // still kBytes, so Read gives back empty bytes.
    if (const auto* bytes = std::get_if<CloudBytes>(&value)) {
      bound = bound && sqlite3_bind_int(field.Get(), 3, kBytes) == SQLITE_OK &&
              sqlite3_bind_blob64(field.Get(), 4, bytes->data(), bytes->size(), SQLITE_TRANSIENT) ==
                  SQLITE_OK;
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      bound = bound && sqlite3_bind_int(field.Get(), 3, kText) == SQLITE_OK &&
              BindText(field.Get(), 4, *text);
    } else {
      bound = bound && sqlite3_bind_int(field.Get(), 3, kInteger) == SQLITE_OK &&
              sqlite3_bind_int64(field.Get(), 4, std::get<std::int64_t>(value)) == SQLITE_OK;
    }
    if (!bound || sqlite3_step(field.Get()) != SQLITE_DONE)
      return rollback(Error(db_, fmt::format("field \"{}\"", name)));
  }
  // A failed commit can leave the transaction open, which would make the next BEGIN fail; hence
  // the rollback here too.
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    return rollback(Error(db_, "commit"));
  return {CloudStatus::Ok, {}};
}

CloudGetResult SqliteCloudStore::Read(const std::string& path) {
  if (db_ == nullptr)
    return {CloudStatus::Failed, {}, "the store is not open"};
  {
    // Asked separately because a document without fields is valid: it reads as Ok with an empty
    // map, while a missing path is NotFound.
    Statement exists(db_, "SELECT 1 FROM documents WHERE path = ?1");
    if (!exists || !BindText(exists.Get(), 1, path))
      return {CloudStatus::Failed, {}, Error(db_, "find document")};
    const int step = sqlite3_step(exists.Get());
    if (step == SQLITE_DONE)
      return {CloudStatus::NotFound, {}, {}};
    if (step != SQLITE_ROW)
      return {CloudStatus::Failed, {}, Error(db_, "find document")};
  }
  Statement select(db_, "SELECT name, kind, value FROM fields WHERE path = ?1");
  if (!select || !BindText(select.Get(), 1, path))
    return {CloudStatus::Failed, {}, Error(db_, "read fields")};
  CloudGetResult result{CloudStatus::Ok, {}, {}};
  for (;;) {
    const int step = sqlite3_step(select.Get());
    if (step == SQLITE_DONE)
      break;
    // Fields gathered so far are dropped, so a caller does not take part of a document for the
    // whole.
    if (step != SQLITE_ROW)
      return {CloudStatus::Failed, {}, Error(db_, "read fields")};
    const auto* namePtr = sqlite3_column_text(select.Get(), 0);
    std::string name =
        namePtr ? std::string(reinterpret_cast<const char*>(namePtr),
                              static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 0)))
                : std::string();
    const int kind = sqlite3_column_int(select.Get(), 1);
    if (kind == kBytes) {
      // The column's pointer is good only until the next step, so the bytes are copied. It is null
      // for an empty blob, whatever the size says.
      const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(select.Get(), 2));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 2));
      result.document[name] = blob ? CloudBytes(blob, blob + size) : CloudBytes();
    } else if (kind == kText) {
      const auto* text = sqlite3_column_text(select.Get(), 2);
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(select.Get(), 2));
      result.document[name] =
          text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
    } else if (kind == kInteger) {
      result.document[name] = static_cast<std::int64_t>(sqlite3_column_int64(select.Get(), 2));
    } else {
      // One unreadable kind fails the whole read; skipping the field would pass off an incomplete
      // document as Ok.
      return {CloudStatus::Failed, {}, fmt::format("field \"{}\" has unknown kind {}", name, kind)};
    }
  }
  return result;
}

}  // namespace services
