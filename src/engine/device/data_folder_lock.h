#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Holds the data folder for one running game: a second game on the same folder would write the
// same save, and the last writer would win. The lock is the kernel's lock on the folder itself
// (nothing is written), held until the object goes and dropped by the kernel when the process
// ends, however it ends.
struct DataFolderLockResult;

class DataFolderLock {
 public:
  using Result = DataFolderLockResult;
  static Result Acquire(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

struct DataFolderLockResult {
  std::optional<DataFolderLock> lock;
  bool inUse = false;  // another process holds the folder
  std::string error;   // why there is no lock
};

}  // namespace engine
