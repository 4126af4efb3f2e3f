#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/color.h"

namespace screentest {

// A colour of the drawings' palette ("palette.json" in the art folder); black when the palette
// lacks it, so a check against it fails visibly.
inline engine::Color PaletteColour(const std::filesystem::path& artFolder, const std::string& key) {
  std::ifstream file(artFolder / "palette.json");
  std::ostringstream text;
  text << file.rdbuf();
  const nlohmann::json palette = nlohmann::json::parse(text.str(), nullptr, false);
  const auto found = palette.is_object() ? palette.find(key) : palette.end();
  const std::optional<engine::Color> colour =
      found != palette.end() && found->is_string()
          ? engine::Color::FromHex(found->get<std::string>())
          : std::nullopt;
  return colour.value_or(engine::Color::FromBytes(0, 0, 0));
}

}  // namespace screentest
