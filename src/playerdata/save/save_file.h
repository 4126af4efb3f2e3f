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
  // Damaged: read, but larger than any save, so its content cannot be one. Failed: the file
  // could not be read at all (not a regular file, no permission, an I/O error): that says
  // nothing about its content, so it must be neither replaced nor moved.
  enum class Status { Missing, Read, Damaged, Failed };
  Status status = Status::Missing;
  std::vector<std::uint8_t> bytes;
  std::string error;
};

// The kind of the file is checked before it is opened, and it is opened without blocking: a
// pipe or device in its place is reported, never waited on.
ReadResult Read(const std::filesystem::path& path);

// Temporary file in the same folder, flushed, renamed over the target, folder flushed: a crash at
// any moment leaves the old file or the new one, whole. With keepPreviousAs, the file replaced
// stays under that name.
engine::IoResult WriteAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             const std::filesystem::path& keepPreviousAs = {}, bool sync = true);

// Renames the file to "<name>.bad-YYYYMMDD-HHMMSS" (with "-2", "-3" ... when taken) next to it.
// Gives the new path, or nothing when the rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               engine::DateTime stamp, std::string* error);

// True when the file is gone afterwards (also when it was never there).
bool Remove(const std::filesystem::path& path, std::string* error);

}  // namespace save_file
