#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/io_result.h"
#include "engine/time/date_time.h"

namespace engine {

// Why a file could not be read whole.
enum class FileProblem {
  None,
  Missing,     // nothing at the path (or a folder on the way is missing)
  NotRegular,  // a folder, FIFO, socket or device: never opened, so it cannot block
  Permission,
  Loop,  // symbolic links that lead back to themselves
  TooLarge,
  Io,
};

struct FileRead {
  FileProblem problem = FileProblem::None;
  std::vector<std::uint8_t> bytes;
  // What is wrong, naming the file ("\"/data/settings.json\" is a FIFO, not a regular file");
  // empty when the read succeeded.
  std::string message;

  bool Ok() const { return problem == FileProblem::None; }
};

// Reads a whole regular file of at most maxBytes. The kind of file is checked before it is
// opened, and the open cannot block, so a FIFO or device in place of a data file is reported
// instead of hanging the game. Symbolic links to regular files are followed.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// The same kind checks without reading: None when the path names a regular file (after links),
// for code that hands the path to a library that would open it blocking.
FileRead CheckRegularFile(const std::filesystem::path& path);

// Replaces the file at path with bytes so that a crash or full disk at any moment leaves either
// the old file or the new one, never a mix: the bytes go to a temporary file in the same folder,
// are flushed to disk, renamed over the target, and then the folder itself is flushed so the
// rename survives a power cut. The folder must exist.
IoResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
IoResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

struct AtomicWriteOptions {
  // Flush the file and the folder. Off only where losing the write on a power cut is fine
  // (benchmarks, scratch files).
  bool sync = true;
  // When set and the target exists, the file being replaced is kept under this name (replacing
  // what was there) in the same step as the replacement, through a hard link, so it costs no
  // copy. Left as it was on a file system without hard links.
  std::filesystem::path keepPreviousAs;
};
IoResult WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteOptions& options);

// True for the name of a temporary file that WriteFileAtomic creates (".<file>.tmp-XXXXXX").
bool IsAtomicWriteTempName(std::string_view fileName);

// Deletes the temporary files that a write cut short by a kill left in the folder (regular files
// only, never a link or a folder). Call before anything writes there. Gives the number deleted;
// `error` names the first file that could not be deleted.
int RemoveStaleTempFiles(const std::filesystem::path& folder, std::string* error = nullptr);

// The whole file, or empty when it is missing, unreadable, not a regular file or larger than
// maxBytes (a cut-off read would look like a damaged file).
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                  std::size_t maxBytes);

// Renames a file that cannot be used to "<name>.bad-YYYYMMDD-HHMMSS" beside it (then "-2",
// "-3" ... when the name is taken), so a later write cannot replace what it held. Works on any
// kind of file, links included (the link itself moves). Gives the new path, or sets `error`.
std::optional<std::filesystem::path> MoveAsideStamped(const std::filesystem::path& file,
                                                      DateTime stamp, std::string* error);

}  // namespace engine
