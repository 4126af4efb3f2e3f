/*
 * Takes an exclusive flock on a folder without waiting and ties it to the life of one file
 * descriptor. Acquire hands that descriptor to a DataFolderLock, whose closing of it releases the
 * lock, so the result must be kept for as long as the folder is in use.
 */
#include "engine/device/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder) {
  Result result;
  // Without O_CLOEXEC a program started through exec would inherit the descriptor and could keep
  // the folder locked after the game ends.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    result.error = "cannot open \"" + folder.string() + "\": " + std::strerror(errno);
    return result;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may change errno.
    const int error = errno;
    ::close(fd);
    result.inUse = error == EWOULDBLOCK;
    result.error = result.inUse
                       ? "\"" + folder.string() + "\" is in use by another game"
                       : "cannot lock \"" + folder.string() + "\": " + std::strerror(error);
    return result;
  }
  result.lock = DataFolderLock(fd);
  return result;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

}  // namespace engine
