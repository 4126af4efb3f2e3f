#include "engine/device/prefs.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/device/json_file.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Preferences are a handful of short values; a file far past this is not ours.
constexpr std::size_t kMaxPrefsBytes = 1024 * 1024;
// How many damaged copies may pile up; past that the last name is reused.
constexpr int kMaxCorruptCopies = 100;

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
  Load();
}

void Prefs::Load() {
  values_ = nlohmann::json::object();
  auto read = ReadJsonObjectFile(file_, kMaxPrefsBytes);
  switch (read.status) {
    case JsonFileStatus::Missing:
      // The first run of a fresh install: nothing is wrong.
      Log().info("prefs: no file at \"{}\" yet, starting empty", file_.string());
      return;
    case JsonFileStatus::Unreadable:
      Log().warn("prefs: cannot read \"{}\" (or it is too large), starting empty", file_.string());
      MoveAside();
      return;
    case JsonFileStatus::NotAnObject:
      Log().warn("prefs: \"{}\" is not a JSON object, starting empty", file_.string());
      MoveAside();
      return;
    case JsonFileStatus::Read:
      values_ = std::move(read.value);
      return;
  }
}

void Prefs::MoveAside() const {
  std::error_code error;
  const auto target = engine::MoveAside(file_, error, kMaxCorruptCopies);
  if (error) {
    Log().error("prefs: cannot move \"{}\" aside to \"{}\": {}; the next save replaces it",
                file_.string(), target.string(), error.message());
    return;
  }
  Log().warn("prefs: kept the damaged file as \"{}\"", target.string());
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
  return value->get<float>();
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
