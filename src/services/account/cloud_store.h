#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "services/support/task_queue.h"

struct sqlite3;

namespace services {

using CloudBytes = std::vector<std::uint8_t>;
using CloudField = std::variant<CloudBytes, std::string, std::int64_t>;
using CloudDocument = std::map<std::string, CloudField>;

enum class CloudStatus { Ok, NotFound, Failed };

struct CloudGetResult {
  CloudStatus status = CloudStatus::Failed;
  CloudDocument document;
  std::string error;
};

struct CloudSetResult {
  CloudStatus status = CloudStatus::Failed;
  std::string error;
};

// A document store keyed by path ("USERDATA/<uid>"). A set replaces the whole document. Each
// request's result arrives once, through the post function given to the implementation.
class CloudStore {
 public:
  virtual ~CloudStore() = default;

  virtual void SetDocument(const std::string& path, const CloudDocument& document,
                           std::function<void(CloudSetResult)> done) = 0;
  virtual void GetDocument(const std::string& path, std::function<void(CloudGetResult)> done) = 0;
};

// The store in an SQLite file ("cloud.sqlite" in the data folder). Work is done in the call,
// so a read always sees every earlier write; only the completion is posted.
class SqliteCloudStore final : public CloudStore {
 public:
  static constexpr std::string_view kFileName = "cloud.sqlite";

  // A store that cannot open its file answers every request with Failed.
  SqliteCloudStore(const std::filesystem::path& file, PostTask post);
  ~SqliteCloudStore() override;
  SqliteCloudStore(const SqliteCloudStore&) = delete;
  SqliteCloudStore& operator=(const SqliteCloudStore&) = delete;

  void SetDocument(const std::string& path, const CloudDocument& document,
                   std::function<void(CloudSetResult)> done) override;
  void GetDocument(const std::string& path, std::function<void(CloudGetResult)> done) override;

  bool IsOpen() const { return db_ != nullptr; }

 private:
  CloudSetResult Write(const std::string& path, const CloudDocument& document);
  CloudGetResult Read(const std::string& path);
  // Opens and sets up the file; on failure db_ stays null and the SQLite result code is given.
  int Open(const std::filesystem::path& file, std::string& error);

  sqlite3* db_ = nullptr;
  PostTask post_;
};

}  // namespace services
