#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/device/io_result.h"

namespace engine {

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

// Renames a damaged file so nothing in it is lost by a later write: to "<file>.corrupt", or,
// when `copies` may pile up, to the first free name of ".corrupt", ".corrupt.1" ... (past that
// the last name is reused). Gives the new name; `error` is set when the rename failed.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error,
                                int copies = 1);

}  // namespace engine
