/*
 * Serves whole-number tuning values from three maps: defaults, values fetched but not yet in use,
 * and active values. Fetch reads and checks the file during the call and keeps the result apart;
 * readers see it only after Activate moves it over. Completions go through the post function,
 * while the maps have already changed by the time it is called.
 */
#include "services/remote_config.h"

#include <limits>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/device/json_file.h"
#include "engine/device/unusable_file.h"
#include "engine/log/log.h"

namespace services {
namespace {

// A file of tuning values is small; a huge one is not ours.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// Unsigned is tested first because the library also calls unsigned values integers, and a direct
// read could wrap. 9223372036854775808 is one past the signed limit and gives nothing, as does
// 5.0, which is stored as a float.
std::optional<std::int64_t> WholeNumber(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer())
    return value.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

FileRemoteConfig::FileRemoteConfig(std::filesystem::path file, PostTask post,
                                   const engine::Clock* clock)
    : file_(std::move(file)), post_(std::move(post)), clock_(clock) {}

void FileRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> done) {
  // Nothing outside the machine is needed, so the check always passes.
  post_([done = std::move(done)] {
    if (done)
      done(DependencyStatus::Available);
  });
}

void FileRemoteConfig::SetDefaults(std::map<std::string, std::int64_t> defaults,
                                   std::function<void()> done) {
  defaults_ = std::move(defaults);
  post_([done = std::move(done)] {
    if (done)
      done();
  });
}

void FileRemoteConfig::Fetch(std::function<void(FetchStatus)> done) {
  FetchStatus status = FetchStatus::Success;
  // Values gather in a local map, so a bad entry halfway through leaves fetched_ as it was.
  std::map<std::string, std::int64_t> values;
  auto read = engine::ReadJsonObjectFile(file_, kMaxFileBytes);
  std::string problem = read.problem;
  if (read.status == engine::JsonFileStatus::Read) {
    for (const auto& [key, value] : read.value.items()) {
      const auto number = WholeNumber(value);
      if (!number) {
        problem = fmt::format(
            "key \"{}\" in \"{}\" is {}, not a 64-bit whole number", key, file_.string(),
            value.is_number() ? value.dump() : std::string("a ") + value.type_name());
        break;
      }
      values[key] = *number;
    }
  }
  if (!problem.empty()) {
    // Nothing of a bad file is applied; it is kept aside so the next start fetches cleanly.
    engine::SetAsideUnusableFile("remote config", file_, problem, "fetch failed, the defaults stay",
                                 clock_);
    status = FetchStatus::Failure;
  }
  // An empty map is stored too, so after a missing file the next Activate removes earlier
  // overrides. A failed fetch keeps any earlier result that still waits for activation.
  if (status == FetchStatus::Success)
    fetched_ = std::move(values);
  post_([done = std::move(done), status] {
    if (done)
      done(status);
  });
}

void FileRemoteConfig::Activate(std::function<void(bool)> done) {
  bool changed = false;
  if (fetched_) {
    // Compare before the move empties the source. With active {a:1} and fetched {a:2} this reports
    // true; a second call finds nothing waiting and reports false.
    changed = *fetched_ != active_;
    active_ = std::move(*fetched_);
    fetched_.reset();
  }
  post_([done = std::move(done), changed] {
    if (done)
      done(changed);
  });
}

std::vector<std::string> FileRemoteConfig::Keys() const {
  // The set drops keys present in both maps and yields them in sorted order.
  std::set<std::string> keys;
  for (const auto& entry : defaults_)
    keys.insert(entry.first);
  for (const auto& entry : active_)
    keys.insert(entry.first);
  return {keys.begin(), keys.end()};
}

std::optional<std::int64_t> FileRemoteConfig::GetInt(const std::string& key) const {
  if (const auto it = active_.find(key); it != active_.end())
    return it->second;
  if (const auto it = defaults_.find(key); it != defaults_.end())
    return it->second;
  return std::nullopt;
}

}  // namespace services
