#pragma once

#include <filesystem>
#include <string_view>

#include "engine/device/io_result.h"

namespace engine {

// The folder that holds the save file, its backup, the preferences and the service stand-ins.
class DataFolder {
 public:
  static constexpr std::string_view kAppFolderName = "whisker-bistro";

  // An override (from --data-dir) wins; else $XDG_DATA_HOME/whisker-bistro, else
  // $HOME/.local/share/whisker-bistro. A relative XDG_DATA_HOME is ignored, as the XDG rules
  // say. With neither variable set the path is empty and Ensure fails.
  static DataFolder Resolve(std::string_view overridePath = {});

  explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File(std::string_view name) const { return path_ / name; }

  // Creates the folder and its parents when missing.
  IoResult Ensure() const;

 private:
  std::filesystem::path path_;
};

}  // namespace engine
