#include "playerdata/save/save_file.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/device/file_io.h"
#include "playerdata/save/save_codec.h"

namespace save_file {

ReadResult Read(const std::filesystem::path& path) {
  ReadResult result;
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (error || status.type() == std::filesystem::file_type::not_found) {
    if (error && error != std::errc::no_such_file_or_directory) {
      result.status = ReadResult::Status::Unreadable;
      result.error = fmt::format("cannot look at \"{}\": {}", path.string(), error.message());
    }
    return result;
  }
  result.status = ReadResult::Status::Unreadable;
  auto bytes = engine::ReadFile(path, save_codec::kMaxSaveBytes);
  if (!bytes) {
    result.error =
        fmt::format("cannot read \"{}\" (not a regular file, unreadable, or larger than {} bytes)",
                    path.string(), save_codec::kMaxSaveBytes);
    return result;
  }
  result.status = ReadResult::Status::Read;
  result.bytes = std::move(*bytes);
  return result;
}

engine::IoResult WriteAtomic(const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes) {
  return engine::WriteFileAtomic(path, bytes);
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
    const std::filesystem::path target =
        path.parent_path() / (n == 1 ? base : fmt::format("{}-{}", base, n));
    std::error_code ec;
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
  if (ec) {
    if (error != nullptr) {
      *error = fmt::format("cannot delete \"{}\": {}", path.string(), ec.message());
    }
    return false;
  }
  return true;
}

}  // namespace save_file
