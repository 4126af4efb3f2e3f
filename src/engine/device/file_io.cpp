/*
 * Reads, replaces and sets aside whole files, reporting failures as values that name the file.
 * Reading checks the kind of file by path, opens it, checks the open descriptor again and then
 * collects chunks up to a size limit. Writing goes through WriteAtomic, which fills a temporary
 * file beside the target and renames it into place. The temporary name's pattern is shared between
 * the writer and IsAtomicWriteTempName, by which RemoveStaleTempFiles recognises leftovers, so
 * both sides must change together.
 */
#include "engine/device/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
 public:
  // Takes ownership of the descriptor. A negative one from a failed open is accepted, so callers
  // test Valid before using it.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now and reports the error close gives; on some file systems that is where a failed
  // write first shows.
  int Close() {
    const int result = ::close(fd_);
    // Forgotten even when close fails: the number may soon belong to another open file, which the
    // destructor must not close.
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Sorts the errno of a failed stat or open. ENOTDIR, which means that a parent in the path is not
// a folder, counts as Missing just like ENOENT.
FileProblem ProblemOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileProblem::Missing;
    case EACCES:
    case EPERM:
      return FileProblem::Permission;
    case ELOOP:
      return FileProblem::Loop;
    default:
      return FileProblem::Io;
  }
}

// The errno text is added only in the default case; the other messages already say what went
// wrong.
FileRead Failed(const std::filesystem::path& path, FileProblem problem, int error) {
  FileRead result;
  result.problem = problem;
  switch (problem) {
    case FileProblem::Missing:
      result.message = fmt::format("\"{}\" does not exist", path.string());
      break;
    case FileProblem::Permission:
      result.message = fmt::format("no permission to read \"{}\"", path.string());
      break;
    case FileProblem::Loop:
      result.message = fmt::format("\"{}\" is a loop of symbolic links", path.string());
      break;
    default:
      result.message = fmt::format("cannot read \"{}\": {}", path.string(), ErrnoText(error));
      break;
  }
  return result;
}

std::string_view KindName(mode_t mode) {
  if (S_ISDIR(mode))
    return "a folder";
  if (S_ISFIFO(mode))
    return "a FIFO";
  if (S_ISSOCK(mode))
    return "a socket";
  if (S_ISCHR(mode))
    return "a character device";
  if (S_ISBLK(mode))
    return "a block device";
  return "an unknown kind of file";
}

FileRead NotRegular(const std::filesystem::path& path, mode_t mode) {
  FileRead result;
  result.problem = FileProblem::NotRegular;
  result.message = fmt::format("\"{}\" is {}, not a regular file", path.string(), KindName(mode));
  return result;
}

FileRead TooLarge(const std::filesystem::path& path, std::size_t maxBytes) {
  FileRead result;
  result.problem = FileProblem::TooLarge;
  result.message =
      fmt::format("\"{}\" is larger than {} bytes, too large to be ours", path.string(), maxBytes);
  return result;
}

// write may accept fewer bytes than asked: if it takes 4 of 10, the loop goes on with the
// remaining 6. EINTR means nothing was written, so the same piece is tried again. `error` is set
// only when the result is false.
bool WriteAll(int fd, const char* data, std::size_t size, int& error) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR)
        continue;
      error = errno;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

constexpr std::string_view kTempMarker = ".tmp-";
// mkstemp replaces exactly this many X.
constexpr std::size_t kTempSuffixLength = 6;

// The order matters: write, flush and close the temporary file, keep the old one, rename, then
// flush the folder. Any failure before the rename leaves the target as it was. For
// "/data/save.json" the temporary file is "/data/.save.json.tmp-" plus six characters; it sits in
// the same folder because rename cannot cross file systems.
IoResult WriteAtomic(const std::filesystem::path& path, const char* data, std::size_t size,
                     const AtomicWriteOptions& options) {
  // A bare name such as "save.json" has an empty parent, and an empty path could not be opened for
  // the folder flush.
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  if (!path.has_filename())
    return IoResult::Failure(fmt::format("cannot write \"{}\": no file name", path.string()));

  // Built by appending: g++ 12 reports a false -Wrestrict on the chained operator+ form.
  std::string tempFile = ".";
  tempFile += path.filename().string();
  tempFile += kTempMarker;
  tempFile += std::string(kTempSuffixLength, 'X');
  std::string tempName = (folder / tempFile).string();
  // mkstemp writes the characters it chose into tempName, so the later steps use the real name. It
  // also creates the file for its owner only, and the rename carries those permissions to the
  // target.
  FileDescriptor temp(::mkstemp(tempName.data()));
  if (!temp.Valid()) {
    const int createError = errno;
    return IoResult::Failure(fmt::format("cannot create a temporary file in \"{}\": {}",
                                         folder.string(), ErrnoText(createError)));
  }
  // The caller's errno arrives by value, before unlink can change it.
  const auto fail = [&tempName](std::string_view step, int error) {
    ::unlink(tempName.c_str());
    return IoResult::Failure(fmt::format("{} \"{}\" failed: {}", step, tempName, ErrnoText(error)));
  };

  int error = 0;
  if (!WriteAll(temp.Get(), data, size, error))
    return fail("writing", error);
  // Flushed before the rename; otherwise a power cut could leave the new name on disk pointing to
  // data that never got there.
  if (options.sync && ::fsync(temp.Get()) != 0)
    return fail("flushing", errno);
  if (const int closeError = temp.Close(); closeError != 0)
    return fail("closing", closeError);
  if (!options.keepPreviousAs.empty()) {
    // A second name for the old file, moved over the kept copy in one rename: at every moment
    // the kept copy is the old one or the one before, whole.
    std::string linkName = tempName + ".prev";
    // A link leaves the target in place under its own name, where a rename would leave a gap with
    // no file. It fails on a first write, when there is no old file yet; the write goes on
    // regardless, as keeping the old copy is best effort.
    if (::link(path.c_str(), linkName.c_str()) == 0) {
      if (::rename(linkName.c_str(), options.keepPreviousAs.c_str()) != 0)
        ::unlink(linkName.c_str());
    }
  }
  if (::rename(tempName.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(tempName.c_str());
    return IoResult::Failure(
        fmt::format("cannot replace \"{}\": {}", path.string(), ErrnoText(renameError)));
  }

  if (!options.sync)
    return IoResult::Success();
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // From here on the new content is already in place, so a failure means only that it may not
  // survive a power cut, not that the old file is still there.
  if (!dir.Valid()) {
    const int openError = errno;
    return IoResult::Failure(fmt::format("wrote \"{}\" but cannot open its folder to flush it: {}",
                                         path.string(), ErrnoText(openError)));
  }
  // Some file systems cannot flush a folder at all; the rename is as durable as they allow.
  if (::fsync(dir.Get()) != 0) {
    const int syncError = errno;
    if (syncError != EINVAL && syncError != ENOTSUP) {
      return IoResult::Failure(fmt::format("wrote \"{}\" but flushing its folder failed: {}",
                                           path.string(), ErrnoText(syncError)));
    }
  }
  return IoResult::Success();
}

}  // namespace

IoResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return WriteAtomic(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), {});
}

IoResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  return WriteAtomic(path, bytes.data(), bytes.size(), {});
}

IoResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteOptions& options) {
  return WriteAtomic(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), options);
}

// Accepts a dot, at least one character, the marker and six letters or digits, with an optional
// ".prev" at the end: ".save.json.tmp-a1B2c3" and ".save.json.tmp-a1B2c3.prev" both match,
// "save.json" does not.
bool IsAtomicWriteTempName(std::string_view fileName) {
  if (fileName.size() < 2 || fileName.front() != '.')
    return false;
  // The kept-copy link of a write cut short between its link and its rename ends in ".prev".
  constexpr std::string_view kPrev = ".prev";
  if (fileName.size() > kPrev.size() && fileName.substr(fileName.size() - kPrev.size()) == kPrev)
    fileName.remove_suffix(kPrev.size());
  // Searched from the end, because the target's own name may contain the marker: in
  // ".a.tmp-b.tmp-Q1w2E3" the last one counts. A position below 2 would leave no file name after
  // the dot.
  const std::size_t marker = fileName.rfind(kTempMarker);
  if (marker == std::string_view::npos || marker < 2)
    return false;
  const std::string_view suffix = fileName.substr(marker + kTempMarker.size());
  return suffix.size() == kTempSuffixLength &&
         std::all_of(suffix.begin(), suffix.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

int RemoveStaleTempFiles(const std::filesystem::path& folder, std::string* error) {
  int removed = 0;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    // A folder that does not exist holds nothing to delete, so it is not reported as an error.
    if (error != nullptr && ec != std::errc::no_such_file_or_directory)
      *error = fmt::format("cannot list \"{}\": {}", folder.string(), ec.message());
    return 0;
  }
  for (const std::filesystem::directory_entry& entry : it) {
    const std::string name = entry.path().filename().string();
    std::error_code kindError;
    // is_regular_file follows links and would accept a link to a regular file, hence the separate
    // is_symlink test.
    if (!IsAtomicWriteTempName(name) || !entry.is_regular_file(kindError) ||
        entry.is_symlink(kindError))
      continue;
    std::error_code removeError;
    // A file that has vanished in the meantime gives false without an error, so it is neither
    // counted nor reported.
    if (std::filesystem::remove(entry.path(), removeError)) {
      ++removed;
    } else if (removeError && error != nullptr && error->empty()) {
      *error =
          fmt::format("cannot delete \"{}\": {}", entry.path().string(), removeError.message());
    }
  }
  return removed;
}

FileRead CheckRegularFile(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return Failed(path, ProblemOf(errno), errno);
  if (!S_ISREG(info.st_mode))
    return NotRegular(path, info.st_mode);
  return {};
}

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  // Looked at before opening: opening a FIFO for reading waits for a writer, and opening a
  // device may do something to it.
  if (FileRead check = CheckRegularFile(path); !check.Ok())
    return check;
  // Non-blocking, in case a FIFO took the file's place since the check.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.Valid())
    return Failed(path, ProblemOf(errno), errno);
  // Asks about the file that was really opened, which may differ from the one the path named
  // during the first check.
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0)
    return Failed(path, FileProblem::Io, errno);
  if (!S_ISREG(info.st_mode))
    return NotRegular(path, info.st_mode);
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return TooLarge(path, maxBytes);

  // The size from stat is only a hint: the file may grow while it is read, and /proc files
  // report none.
  FileRead result;
  result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t chunk[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(file.Get(), chunk, sizeof(chunk));
    if (got < 0) {
      if (errno == EINTR)
        continue;
      return Failed(path, FileProblem::Io, errno);
    }
    if (got == 0)
      break;
    // Tested before the chunk is added, so the result never grows past the limit. With maxBytes 10
    // and 8 bytes held, 2 more are accepted and 3 are refused.
    if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes)
      return TooLarge(path, maxBytes);
    result.bytes.insert(result.bytes.end(), chunk, chunk + got);
  }
  return result;
}

// For callers that need no reason for a failure: the problem and message are dropped. An empty
// file still gives a value, an empty vector.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                  std::size_t maxBytes) {
  FileRead read = ReadRegularFile(path, maxBytes);
  if (!read.Ok())
    return std::nullopt;
  return std::move(read.bytes);
}

std::optional<std::filesystem::path> MoveAsideStamped(const std::filesystem::path& file,
                                                      DateTime stamp, std::string* error) {
  const CivilDateTime c = stamp.ToCivil();
  const std::string base =
      fmt::format("{}.bad-{:04}{:02}{:02}-{:02}{:02}{:02}", file.filename().string(), c.year,
                  c.month, c.day, c.hour, c.minute, c.second);
  // Plenty: two bad copies of one file within a second is already unusual.
  constexpr int kMaxTries = 100;
  for (int n = 1; n <= kMaxTries; ++n) {
    // The first try has no number, so the second is "-2".
    const std::filesystem::path target =
        file.parent_path() / (n == 1 ? base : fmt::format("{}-{}", base, n));
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as taken; rename would
    // silently replace it. A name whose status cannot be read is skipped as well.
    if (std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found)
      continue;
    // A failed rename ends the search at once instead of trying the next number.
    std::filesystem::rename(file, target, ec);
    if (!ec)
      return target;
    if (error != nullptr)
      *error = fmt::format("cannot move \"{}\" aside: {}", file.string(), ec.message());
    return std::nullopt;
  }
  if (error != nullptr)
    *error = fmt::format("cannot move \"{}\" aside: every name is taken", file.string());
  return std::nullopt;
}

}  // namespace engine
