#pragma once

#include <filesystem>

// Where the fuzzers find the shipped content (tables, stage layouts), set by the build.
inline std::filesystem::path FuzzAssetRoot() {
  return std::filesystem::path(WHISKER_FUZZ_ASSETS);
}
