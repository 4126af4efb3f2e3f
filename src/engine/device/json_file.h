#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/device/file_io.h"
#include "engine/device/io_result.h"

namespace engine {

enum class JsonFileStatus {
  Missing,
  Unreadable,   // cannot be read, or larger than allowed
  NotAnObject,  // not JSON, or JSON but not an object
  Read,
};

template <typename Json>
struct JsonFileRead {
  JsonFileStatus status = JsonFileStatus::Missing;
  Json value;  // the object, when status is Read

  // There is a file, but not one to use: worth keeping aside for a person.
  bool Damaged() const {
    return status == JsonFileStatus::Unreadable || status == JsonFileStatus::NotAnObject;
  }
};

// Reads a file that holds one JSON object. Never throws: a parse error is a status.
template <typename Json = nlohmann::json>
JsonFileRead<Json> ReadJsonObjectFile(const std::filesystem::path& file, std::size_t maxBytes) {
  std::error_code error;
  if (!std::filesystem::exists(file, error))
    return {JsonFileStatus::Missing, Json()};
  const auto bytes = ReadFile(file, maxBytes);
  if (!bytes)
    return {JsonFileStatus::Unreadable, Json()};
  auto parsed = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object())
    return {JsonFileStatus::NotAnObject, Json()};
  return {JsonFileStatus::Read, std::move(parsed)};
}

// Writes `value` indented, through WriteFileAtomic, followed by `end`. Bytes that are not
// UTF-8 are replaced rather than letting the serializer throw and lose the whole file.
template <typename Json>
IoResult WriteJsonFile(const std::filesystem::path& file, const Json& value,
                       std::string_view end = {}) {
  std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
  text += end;
  return WriteFileAtomic(file, text);
}

}  // namespace engine
