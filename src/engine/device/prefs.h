#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/device/io_result.h"

namespace engine {

// Small device-side settings kept as one JSON object in a file of the data folder. Reading a
// key with the wrong type gives the default, as if the key were missing. Changes stay in memory
// until Save. Main thread only.
class Prefs {
 public:
  static constexpr std::string_view kFileName = "prefs.json";

  // Loads the file. A missing file starts empty; so does one that cannot be used (not JSON,
  // not an object, unreadable, not a regular file), which is first moved aside
  // ("prefs.json.bad-<time>") so nothing in it is lost by a later Save, with a warning.
  explicit Prefs(std::filesystem::path file);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);

  // Whole numbers stored by SetInt also read as floats; a number past the float range gives
  // the default.
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  // NaN and infinities have no JSON form; they are refused with a warning and change nothing.
  void SetFloat(std::string_view key, float value);

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Writes every key atomically; the folder must exist.
  IoResult Save() const;

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Load();
  const nlohmann::json* Find(std::string_view key) const;

  std::filesystem::path file_;
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
