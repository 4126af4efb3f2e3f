#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/svg_art.h"

namespace {

const std::filesystem::path kSource(WHISKER_SOURCE_DIR);

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool NamesASprite(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* word : {"icon", "img", "image", "sprite"}) {
    if (key.find(word) != std::string::npos) {
      return true;
    }
  }
  return false;
}

void CollectFromJson(const nlohmann::json& json, std::set<std::string>& names) {
  if (json.is_object()) {
    for (const auto& [key, value] : json.items()) {
      if (value.is_string() && NamesASprite(key) && !value.get<std::string>().empty()) {
        names.insert(value.get<std::string>());
      } else {
        CollectFromJson(value, names);
      }
    }
  } else if (json.is_array()) {
    for (const auto& item : json) {
      CollectFromJson(item, names);
    }
  }
}

// Sprite names the tables and the code ask for: table fields named like an icon or image, and
// names the code passes to the atlas look-ups or sets as a sprite.
std::set<std::string> ReferencedSpriteNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "assets/tables")) {
    if (entry.path().extension() == ".json") {
      CollectFromJson(nlohmann::json::parse(Read(entry.path()), nullptr, false), names);
    }
  }
  const std::regex lookup(
      R"re((?:Get(?:DynamicImg|DynamicShop|CommonImg)\w*\(|sprite\s*=\s*)"([A-Za-z][\w]*)")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "src")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") {
      continue;
    }
    const std::string text = Read(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), lookup);
         it != std::sregex_iterator(); ++it) {
      names.insert((*it)[1].str());
    }
  }
  return names;
}

// A report until every name has its drawing: it lists the names still drawn as placeholders
// and fails only if the scan itself finds nothing, which would make the report meaningless.
TEST(SpriteDrawings, ReportsReferencedSpritesWithoutADrawing) {
  const engine::SvgArt art = engine::SvgArt::Open(kSource / "assets/art");
  const std::set<std::string> referenced = ReferencedSpriteNames();
  ASSERT_FALSE(referenced.empty());
  ASSERT_TRUE(referenced.count("Currency_Gem") == 1);
  std::size_t drawn = 0;
  std::ostringstream missing;
  for (const std::string& name : referenced) {
    if (art.Has(name)) {
      ++drawn;
    } else {
      missing << ' ' << name;
    }
  }
  EXPECT_GT(drawn, 0u);
  std::cout << "Sprites with a drawing: " << drawn << " of " << referenced.size()
            << "\nStill placeholders:" << missing.str() << '\n';
  RecordProperty("drawn", static_cast<int>(drawn));
  RecordProperty("referenced", static_cast<int>(referenced.size()));
}

}  // namespace
