#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the skeletal player needs to know of a skeleton's animations: their names and lengths.
// The file format, under assets/skeletons/:
//   { "name": "Piggy", "animations": { "Idle": { "duration": 1.2 }, "Run": { "duration": 0.8 } } }
struct SkeletonAnimation {
  std::string name;
  float duration = 0.0f;
};

struct SkeletonData {
  std::string name;
  std::vector<SkeletonAnimation> animations;

  const SkeletonAnimation* Find(std::string_view animation) const;
};

// A loaded skeleton, or why it could not be loaded (naming the source and the field).
struct SkeletonLoadResult {
  std::optional<SkeletonData> data;
  std::string error;
  explicit operator bool() const { return data.has_value(); }
};

SkeletonLoadResult ParseSkeletonJson(std::string_view json, std::string_view sourceName);
SkeletonLoadResult LoadSkeletonFile(const std::filesystem::path& path);

}  // namespace engine
