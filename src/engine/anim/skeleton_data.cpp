/*
 * Reads the names and durations of a skeleton's animations from JSON. LoadSkeletonFile reads the
 * bytes within a size limit and hands them to ParseSkeletonJson, which checks each field before
 * using it. The first problem ends the load through Fail, so a partly read skeleton is never
 * returned.
 */
#include "engine/anim/skeleton_data.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/device/file_io.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// A skeleton file lists a few animations; far past this is not one.
constexpr std::size_t kMaxSkeletonFileBytes = 4 * 1024 * 1024;

// Logs the message and returns it with the source in front, leaving the result's data untouched.
SkeletonLoadResult Fail(std::string_view source, const std::string& what) {
  SkeletonLoadResult result;
  result.error = std::string(source) + ": " + what;
  Log().error("skeleton: {}", result.error);
  return result;
}

}  // namespace

// The pointer refers to an element of animations, so changing that list can invalidate it.
const SkeletonAnimation* SkeletonData::Find(std::string_view animation) const {
  for (const SkeletonAnimation& a : animations) {
    if (a.name == animation) {
      return &a;
    }
  }
  return nullptr;
}

SkeletonLoadResult ParseSkeletonJson(std::string_view json, std::string_view sourceName) {
  // The last argument turns exceptions off, so bad input comes back as a discarded value.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded()) {
    return Fail(sourceName, "not valid JSON");
  }
  if (!root.is_object()) {
    return Fail(sourceName, "the top level must be an object");
  }
  SkeletonData data;
  // The name is optional, but a wrong type is still an error.
  if (const auto name = root.find("name"); name != root.end()) {
    if (!name->is_string()) {
      return Fail(sourceName, "\"name\" must be a string");
    }
    data.name = name->get<std::string>();
  }
  const auto animations = root.find("animations");
  // Required, though an empty object passes and gives a skeleton without animations.
  if (animations == root.end() || !animations->is_object()) {
    return Fail(sourceName, "\"animations\" must be an object of animations by name");
  }
  for (const auto& [key, value] : animations->items()) {
    const std::string field = "animations." + key;
    if (!value.is_object()) {
      return Fail(sourceName, field + " must be an object");
    }
    const auto duration = value.find("duration");
    if (duration == value.end() || !duration->is_number()) {
      return Fail(sourceName, field + ".duration must be a number");
    }
    const double seconds = duration->get<double>();
    // Written as a negation so that NaN would fail too; zero is accepted.
    if (!(seconds >= 0.0)) {
      return Fail(sourceName, field + ".duration must not be negative");
    }
    // Past the float range the conversion has no defined result.
    if (seconds > static_cast<double>(std::numeric_limits<float>::max())) {
      return Fail(sourceName, field + ".duration is too large");
    }
    data.animations.push_back(SkeletonAnimation{key, static_cast<float>(seconds)});
  }
  SkeletonLoadResult result;
  result.data = std::move(data);
  return result;
}

SkeletonLoadResult LoadSkeletonFile(const std::filesystem::path& path) {
  // Checked for its kind first, so a FIFO in its place cannot hang the load.
  const FileRead read = ReadRegularFile(path, kMaxSkeletonFileBytes);
  if (!read.Ok()) {
    return Fail(path.string(), "cannot be read: " + read.message);
  }
  return ParseSkeletonJson(std::string(read.bytes.begin(), read.bytes.end()), path.string());
}

}  // namespace engine
