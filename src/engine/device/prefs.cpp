#include "engine/device/prefs.h"

#include <cmath>
#include <limits>

#include "engine/device/json_file.h"
#include "engine/device/unusable_file.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Preferences are a handful of short values; a file far past this is not ours.
constexpr std::size_t kMaxPrefsBytes = 1024 * 1024;

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

void Prefs::Load() {
  values_ = nlohmann::json::object();
  auto read = ReadJsonObjectFile(file_, kMaxPrefsBytes);
  if (read.status == JsonFileStatus::Missing) {
    // The first run of a fresh install: nothing is wrong.
    Log().info("prefs: no file at \"{}\" yet, starting empty", file_.string());
    return;
  }
  if (read.Damaged()) {
    // Moved aside whatever the reason, so nothing in it is lost by a later Save.
    SetAsideUnusableFile("prefs", file_, read.problem, "starting empty");
    return;
  }
  values_ = std::move(read.value);
}

const nlohmann::json* Prefs::Find(std::string_view key) const {
  const auto it = values_.find(std::string(key));
  return it == values_.end() ? nullptr : &*it;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const auto* value = Find(key);
  if (value == nullptr)
    return defaultValue;
  if (value->is_number_unsigned()) {
    const auto u = value->get<std::uint64_t>();
    return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                            : defaultValue;
  }
  if (value->is_number_integer()) {
    const auto i = value->get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()
               ? static_cast<int>(i)
               : defaultValue;
  }
  return defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  const auto* value = Find(key);
  if (value == nullptr || !value->is_number())
    return defaultValue;
  // A double past the float range has no float value (the conversion is undefined).
  const double number = value->get<double>();
  if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
    return defaultValue;
  return static_cast<float>(number);
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    Log().warn("prefs: refused a non-finite value for \"{}\"", key);
    return;
  }
  values_[std::string(key)] = value;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* value = Find(key);
  if (value == nullptr || !value->is_string())
    return std::string(defaultValue);
  return value->get<std::string>();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}

bool Prefs::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

void Prefs::DeleteKey(std::string_view key) {
  values_.erase(std::string(key));
}

IoResult Prefs::Save() const {
  // Strings are stored as given; bytes that are not UTF-8 are replaced rather than letting the
  // serializer throw and lose every other key.
  auto result = WriteJsonFile(file_, values_, "\n");
  if (!result)
    Log().error("prefs: save failed: {}", result.error);
  return result;
}

}  // namespace engine
