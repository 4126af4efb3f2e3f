#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/device/io_result.h"
#include "engine/time/date_time.h"

// File handling of the save and its backup: reading whole with a size cap, replacing atomically,
// and moving a file the game cannot use out of the way without losing it.
namespace save_file {

struct ReadResult {
  enum class Status { Missing, Read, Unreadable };
  Status status = Status::Missing;
  std::vector<std::uint8_t> bytes;
  std::string error;
};

// Missing when nothing is at the path; Unreadable when something is there but it is not a regular
// file, cannot be read, or is larger than any save.
ReadResult Read(const std::filesystem::path& path);

// Temporary file in the same folder, flushed, renamed over the target, folder flushed: a crash at
// any moment leaves the old file or the new one, whole.
engine::IoResult WriteAtomic(const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes);

// Renames the file to "<name>.bad-YYYYMMDD-HHMMSS" (with "-2", "-3" ... when taken) next to it.
// Gives the new path, or nothing when the rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               engine::DateTime stamp, std::string* error);

// True when the file is gone afterwards (also when it was never there).
bool Remove(const std::filesystem::path& path, std::string* error);

}  // namespace save_file
