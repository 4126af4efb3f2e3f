/*
 * Brings a save file into memory whole, writes it back through the engine's atomic writer, and
 * renames or deletes files. The functions share no state and report failures through their results
 * and error texts. Reading checks the path before opening and again on the open file, then reads
 * to the real end under the size cap.
 */
#include "playerdata/save/save_file.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/device/file_io.h"
#include "playerdata/save/save_codec.h"

namespace save_file {

// The status starts as Failed, so an early return that sets only an error text reports that.
// Missing, Damaged and Read are set where they are established.
ReadResult Read(const std::filesystem::path& path) {
  ReadResult result;
  result.status = ReadResult::Status::Failed;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Kept at once, because later calls may overwrite errno before the message is built.
    const int error = errno;
    if (error == ENOENT) {
      // Nothing there, or a link to nothing: a dangling link is no save either.
      std::error_code ignored;
      // Looks at the path itself, where stat followed the link. A dangling link therefore falls
      // through and is reported as Failed, not Missing.
      if (!std::filesystem::is_symlink(path, ignored)) {
        result.status = ReadResult::Status::Missing;
        return result;
      }
    }
    result.error = fmt::format("cannot look at \"{}\": {}", path.string(), std::strerror(error));
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = fmt::format("\"{}\" is not a regular file", path.string());
    return result;
  }
  // Non-blocking, in case something swapped in a pipe since the look above.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    result.error = fmt::format("cannot open \"{}\": {}", path.string(), std::strerror(error));
    return result;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // Asks the open file rather than the path, so a swap after the first look is noticed and the
  // size belongs to the file being read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.error = fmt::format("\"{}\" is not a regular file", path.string());
    return result;
  }
  const std::size_t limit = save_codec::kMaxSaveBytes;
  if (static_cast<std::uint64_t>(info.st_size) > limit) {
    result.status = ReadResult::Status::Damaged;
    result.error = fmt::format("\"{}\" is larger than any save ({} bytes)", path.string(),
                               static_cast<std::uint64_t>(info.st_size));
    return result;
  }
  // One byte more than the size says, so a file that grew is still read to its end.
  result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    // A full buffer means there may be more. It doubles up to one byte past the cap: 3000000 would
    // become 6000000 and is held to 4194305. Filling that last byte proves the file too large.
    // Growing first also keeps the read below from asking for 0 bytes, which would look like the
    // end.
    if (got == result.bytes.size()) {
      if (result.bytes.size() > limit) {
        result.status = ReadResult::Status::Damaged;
        result.bytes.clear();
        result.error = fmt::format("\"{}\" is larger than any save", path.string());
        return result;
      }
      result.bytes.resize(std::min(result.bytes.size() * 2, limit + 1));
    }
    const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      const int error = errno;
      result.bytes.clear();
      result.error = fmt::format("cannot read \"{}\": {}", path.string(), std::strerror(error));
      return result;
    }
    if (n == 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  // Cuts off the unused room. An empty file ends up as Read with no bytes.
  result.bytes.resize(got);
  result.status = ReadResult::Status::Read;
  return result;
}

engine::IoResult WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             const std::filesystem::path& keepPreviousAs, bool sync) {
  engine::AtomicWriteOptions options;
  options.sync = sync;
  options.keepPreviousAs = keepPreviousAs;
  return engine::WriteFileAtomic(path, bytes, options);
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               engine::DateTime stamp, std::string* error) {
  const engine::CivilDateTime c = stamp.ToCivil();
  const std::string base =
      fmt::format("{}.bad-{:04}{:02}{:02}-{:02}{:02}{:02}", path.filename().string(), c.year,
                  c.month, c.day, c.hour, c.minute, c.second);
  // A few tries are plenty: two bad files within the same second is already unusual.
  constexpr int kMaxTries = 100;
  for (int n = 1; n <= kMaxTries; ++n) {
    // The first try uses the plain name, later ones add "-2" up to "-100".
    const std::filesystem::path target =
        path.parent_path() / (n == 1 ? base : fmt::format("{}-{}", base, n));
    std::error_code ec;
    // A rename would silently replace an existing file, so taken names are skipped. A dangling
    // link counts as taken too.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
      continue;
    }
    std::filesystem::rename(path, target, ec);
    if (!ec) {
      return target;
    }
    if (error != nullptr) {
      *error = fmt::format("cannot move \"{}\" aside: {}", path.string(), ec.message());
    }
    // A failed rename ends the search; only a taken name leads to another try.
    return std::nullopt;
  }
  if (error != nullptr) {
    *error = fmt::format("cannot move \"{}\" aside: every name is taken", path.string());
  }
  return std::nullopt;
}

bool Remove(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // Judged by the error code, not by the result of remove, which is also false when there was no
  // file.
  if (ec) {
    if (error != nullptr) {
      *error = fmt::format("cannot delete \"{}\": {}", path.string(), ec.message());
    }
    return false;
  }
  return true;
}

}  // namespace save_file
