#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/device/file_io.h"
#include "engine/device/io_result.h"

namespace engine {

enum class JsonFileStatus {
  Missing,
  Unreadable,   // not a regular file, no permission, a link loop, too large, I/O error
  NotJson,      // the bytes do not parse
  NotAnObject,  // JSON, but not an object
  Read,
};

template <typename Json>
struct JsonFileRead {
  JsonFileStatus status = JsonFileStatus::Missing;
  // Why an unreadable file could not be read.
  FileProblem fileProblem = FileProblem::None;
  // What is wrong, naming the file; empty when Read or Missing.
  std::string problem;
  Json value;  // the object, when status is Read

  // There is something at the path, but not a file to use: worth keeping aside for a person.
  bool Damaged() const {
    return status != JsonFileStatus::Missing && status != JsonFileStatus::Read;
  }
};

// Reads a file that holds one JSON object. Never throws: every failure is a status with a
// message. Parse errors give only the byte offset, never the text around it: data files may
// hold keys that must not reach the log.
template <typename Json = nlohmann::json>
JsonFileRead<Json> ReadJsonObjectFile(const std::filesystem::path& file, std::size_t maxBytes) {
  JsonFileRead<Json> result;
  FileRead read = ReadRegularFile(file, maxBytes);
  if (read.problem == FileProblem::Missing)
    return result;
  if (!read.Ok()) {
    result.status = JsonFileStatus::Unreadable;
    result.fileProblem = read.problem;
    result.problem = std::move(read.message);
    return result;
  }
  try {
    result.value = Json::parse(read.bytes.begin(), read.bytes.end());
  } catch (const typename Json::parse_error& e) {
    result.status = JsonFileStatus::NotJson;
    result.problem =
        fmt::format("\"{}\" is not valid JSON (error at byte {})", file.string(), e.byte);
    result.value = Json();
    return result;
  } catch (const typename Json::exception& e) {
    result.status = JsonFileStatus::NotJson;
    result.problem = fmt::format("\"{}\" is not valid JSON ({})", file.string(), e.id);
    result.value = Json();
    return result;
  }
  if (!result.value.is_object()) {
    result.status = JsonFileStatus::NotAnObject;
    result.problem = fmt::format("\"{}\" holds a JSON {} where an object belongs", file.string(),
                                 result.value.type_name());
    result.value = Json();
    return result;
  }
  result.status = JsonFileStatus::Read;
  return result;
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
