/*
 * Works out where the game's data lives from an override or the environment, and creates that
 * folder on demand. Resolve never touches the disk and reports no error: with nothing usable set
 * it returns an empty path, which Ensure then turns into a failure. Call Ensure before writing
 * anything under the path.
 */
#include "engine/device/data_folder.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

// A variable that is set but empty counts as unset, so an empty XDG_DATA_HOME falls through to
// HOME.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

DataFolder DataFolder::Resolve(std::string_view overridePath) {
  if (!overridePath.empty())
    return DataFolder(std::filesystem::path(overridePath));
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) {
    const std::filesystem::path base(xdg);
    if (base.is_absolute())
      return DataFolder(base / kAppFolderName);
  }
  if (const char* home = NonEmptyEnv("HOME"))
    return DataFolder(std::filesystem::path(home) / ".local" / "share" / kAppFolderName);
  return DataFolder(std::filesystem::path());
}

IoResult DataFolder::Ensure() const {
  if (path_.empty())
    return IoResult::Failure("no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir");
  // The bool create_directories returns is also false for a folder that already exists, so only
  // the error code decides.
  std::error_code error;
  std::filesystem::create_directories(path_, error);
  if (error) {
    return IoResult::Failure(
        fmt::format("cannot create data folder \"{}\": {}", path_.string(), error.message()));
  }
  // create_directories reports success when the path exists as a file; that is no folder.
  if (!std::filesystem::is_directory(path_, error)) {
    return IoResult::Failure(
        fmt::format("data folder \"{}\" exists but is not a folder", path_.string()));
  }
  return IoResult::Success();
}

}  // namespace engine
