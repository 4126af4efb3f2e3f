#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/support/task_queue.h"

namespace engine {
class Clock;
}

namespace services {

enum class DependencyStatus { Available, UnavailableOther };
enum class FetchStatus { Success, Failure };

// Integer tuning values that may be overridden from outside. Completions arrive through the
// post function given to the implementation, once each.
class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetDefaults(std::map<std::string, std::int64_t> defaults,
                           std::function<void()> done) = 0;
  virtual void Fetch(std::function<void(FetchStatus)> done) = 0;
  // done gets whether the active values changed.
  virtual void Activate(std::function<void(bool)> done) = 0;

  // Every key with a default or an active value, in key order.
  virtual std::vector<std::string> Keys() const = 0;
  // The active value, else the default; empty for a key neither knows. 64 bits wide, so the
  // caller sees a value that does not fit its own type and can refuse it.
  virtual std::optional<std::int64_t> GetInt(const std::string& key) const = 0;
};

// Fetches from "remote_config.json" in the data folder: a JSON object whose values are whole
// numbers. A missing file is a successful fetch without overrides; a file that is not such an
// object (or holds a value that is not a 64-bit whole number, or cannot be read) fails the
// fetch, is logged with what is wrong and moved aside, so nothing of it is applied.
class FileRemoteConfig final : public RemoteConfig {
 public:
  static constexpr std::string_view kFileName = "remote_config.json";

  // The clock dates the name of a file set aside (the device clock when null); it must outlive
  // the service.
  FileRemoteConfig(std::filesystem::path file, PostTask post, const engine::Clock* clock = nullptr);

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(std::map<std::string, std::int64_t> defaults,
                   std::function<void()> done) override;
  void Fetch(std::function<void(FetchStatus)> done) override;
  void Activate(std::function<void(bool)> done) override;

  std::vector<std::string> Keys() const override;
  std::optional<std::int64_t> GetInt(const std::string& key) const override;

 private:
  std::filesystem::path file_;
  PostTask post_;
  const engine::Clock* clock_;
  std::map<std::string, std::int64_t> defaults_;
  std::optional<std::map<std::string, std::int64_t>> fetched_;
  std::map<std::string, std::int64_t> active_;
};

}  // namespace services
