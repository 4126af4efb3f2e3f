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
#include <string_view>

#include "engine/render/svg_art.h"

namespace {

const std::filesystem::path kSource(WHISKER_SOURCE_DIR);

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Mentions(std::string text, std::initializer_list<const char*> words) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(words.begin(), words.end(),
                     [&text](const char* word) { return text.find(word) != std::string::npos; });
}

// A table field holds a sprite name when its key says so ("icon", "stage_deco", ...).
bool NamesASprite(const std::string& key) {
  return Mentions(key, {"icon", "img", "image", "sprite", "deco"});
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

void CollectFromJsonFolder(const std::filesystem::path& folder, std::set<std::string>& names) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") {
      CollectFromJson(nlohmann::json::parse(Read(entry.path()), nullptr, false), names);
    }
  }
}

// The name of the function whose body holds the given position: the last definition header
// ("Type Name(args) {" at the start of a line) before it.
std::string EnclosingFunction(const std::string& text, std::size_t at) {
  static const std::regex header(
      R"re((?:^|\n)[A-Za-z][\w:<>*& ]*?\b(\w+)\([^;{}]*\)\s*(?:const\s*)?\{)re");
  std::string name;
  for (auto it = std::sregex_iterator(text.begin(), text.begin() + static_cast<long>(at), header);
       it != std::sregex_iterator(); ++it) {
    name = (*it)[1].str();
  }
  return name;
}

// The statement around a position: from the last ';' before it, or a brace that ends a line
// (braces inside a line are initialisers), to the next ';'.
std::string StatementAround(const std::string& text, std::size_t at) {
  std::size_t begin = 0;
  for (std::size_t i = at; i-- > 0;) {
    const char c = text[i];
    const bool endsLine = i + 1 < text.size() && text[i + 1] == '\n';
    if (c == ';' || ((c == '{' || c == '}') && endsLine)) {
      begin = i + 1;
      break;
    }
  }
  const std::size_t to = text.find(';', at);
  return text.substr(begin, (to == std::string::npos ? text.size() : to) - begin);
}

// Names the code asks for. A text literal shaped like a sprite name counts when:
// - it is passed to a sprite call (SetSprite's sprite argument, the floor's MakeSprite and
//   EnsureSprites, the popups' Picture, the atlas look-ups), or returned by a function named
//   for sprites (the floor's state-to-sprite switches);
// - or, when it has the family shape "Family_Name", its statement names a sprite, icon, image
//   or art (named constants, a button's icon argument, a picture chosen by a condition).
// Literals in comments are skipped.
void CollectFromCode(const std::string& rawText, std::set<std::string>& names) {
  static const std::regex comment(R"re(//[^\n]*)re");
  const std::string text = std::regex_replace(rawText, comment, "");
  static const std::regex literal(R"re("([A-Z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)*)")re");
  // A sprite call with the name as its first argument, or as a later one of the floor's calls.
  static const std::regex spriteCall(
      R"re((?:(?:SetSprite|Get(?:DynamicImg|DynamicShop|CommonImg|RenovateImg|AilityImg|CostumeImg|BoxImage|EventImage|StageImg|ImgAll))\s*\(\s*(?:std::string\(\s*)?|(?:MakeSprite|EnsureSprites)\s*\([^;]*)$)re");
  // SetSprite(atlas, sprite): the first argument names the atlas.
  static const std::regex setSpriteSecond(R"re(SetSprite\s*\([^;()]*(?:\([^()]*\))?\s*,\s*$)re");
  static const std::regex setSpriteFirst(R"re(SetSprite\s*\(\s*$)re");
  static const std::regex returned(R"re(return\s*$)re");
  static const std::regex spriteWords(
      R"re(Sprite|sprite|Icon|icon|Img|Image|Picture|\bart\b|Logo)re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), literal);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].str();
    const std::size_t at = static_cast<std::size_t>(it->position(0));
    const std::size_t lineStart =
        text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
    const std::string before = text.substr(lineStart, at - lineStart);
    const std::string statement = StatementAround(text, at);
    // SetSprite's first argument is the atlas when a second follows.
    const std::size_t after = text.find_first_not_of(" \t\n", at + it->str(0).size());
    const bool atlasArgument = after != std::string::npos && text[after] == ',' &&
                               std::regex_search(before, setSpriteFirst);
    const bool strong = (std::regex_search(before, spriteCall) && !atlasArgument) ||
                        std::regex_search(before, setSpriteSecond) ||
                        (std::regex_search(before, returned) &&
                         Mentions(EnclosingFunction(text, at), {"sprite", "icon", "img"}));
    const bool family = name.find('_') != std::string::npos;
    // Environment variables and locale names are upper case throughout, never a sprite.
    const bool allCaps = std::none_of(name.begin(), name.end(),
                                      [](unsigned char c) { return std::islower(c) != 0; });
    if (allCaps) {
      continue;
    }
    if (strong || (family && std::regex_search(statement, spriteWords))) {
      names.insert(name);
    }
  }
}

// Sprite names the tables, the stage layouts and the code ask for.
std::set<std::string> ReferencedSpriteNames() {
  std::set<std::string> names;
  CollectFromJsonFolder(kSource / "assets/tables", names);
  CollectFromJsonFolder(kSource / "assets/stages", names);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "src")) {
    if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") {
      CollectFromCode(Read(entry.path()), names);
    }
  }
  return names;
}

// The scan itself: each way the code names a sprite is found, and texts that only look like
// sprite names are not.
TEST(SpriteDrawings, ScanFindsTheNamesTheCodeBuildsAndSkipsOtherTexts) {
  struct Case {
    const char* code;
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {R"(image.SetSprite("Common", "Hud_Boost_Token");)", "Hud_Boost_Token", true},
      {R"(image.SetSprite("Common", "Hud_Boost_Token");)", "Common", false},
      {R"(image.SetSprite(std::string(kAtlas), "Panel");)", "Panel", true},
      {R"(MakeSprite("Floor", {0.0f, 0.0f, 1.0f}, size, 0);)", "Floor", true},
      {R"(EnsureSprites(guests_, count, "Customer", actor);)", "Customer", true},
      {R"(Picture(Box(full, "Arrow", {0, 40}), "Loading_Arrow_Down", white);)", "Arrow", false},
      {R"(Picture(Box(full, "Arrow", {0, 40}), "Loading_Arrow_Down", white);)",
       "Loading_Arrow_Down", true},
      {"const char* GuestSprite(const Guest& g) {\n  switch (g.state) {\n    case A:\n"
       "      return \"Customer_WaitOrder\";\n  }\n}",
       "Customer_WaitOrder", true},
      {"const char* GuestName(const Guest& g) {\n  return \"Customer_Name\";\n}", "Customer_Name",
       false},
      {R"(constexpr const char* kWarningIcon = "Renovate_Icon_Alarm_Warning";)",
       "Renovate_Icon_Alarm_Warning", true},
      {R"(IconButton(b, rect, "Hud_Btn_Upgrade", "Upgrades");)", "Hud_Btn_Upgrade", true},
      {R"(IconButton(b, rect, "Hud_Btn_Upgrade", "Upgrades");)", "Upgrades", false},
      {R"(const char* art = general ? "Loading_Logo" : "Loading_Event_Logo";)",
       "Loading_Event_Logo", true},
      {R"(ani->Play("Component_GetPointEffect", 0, 0.0f);)", "Component_GetPointEffect", false},
      {R"(const char* icon = std::getenv("WHISKER_ASSETS");)", "WHISKER_ASSETS", false},
      {"// an icon such as \"Desk_02\" reads D02\nint x = 0;", "Desk_02", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::set<std::string> names;
    CollectFromCode(c.code, names);
    EXPECT_EQ(names.count(c.name) == 1, c.found) << c.name;
  }
}

TEST(SpriteDrawings, EveryReferencedSpriteHasADrawing) {
  const engine::SvgArt art = engine::SvgArt::Open(kSource / "assets/art");
  const std::set<std::string> referenced = ReferencedSpriteNames();
  // Names from each source: a table icon, a floor sprite, a HUD sprite, a stage decoration.
  for (const char* expected : {"Currency_Gem", "Menu_Icon_72", "Machine_Idle", "Wall",
                               "Hud_Btn_Shop", "Event_Deco_101", "Renovate_Icon_Alarm_Warning"}) {
    EXPECT_EQ(referenced.count(expected), 1u) << expected;
  }
  std::ostringstream missing;
  std::size_t drawn = 0;
  for (const std::string& name : referenced) {
    if (art.Has(name)) {
      ++drawn;
    } else {
      missing << ' ' << name;
    }
  }
  std::cout << "Sprites with a drawing: " << drawn << " of " << referenced.size() << '\n';
  EXPECT_TRUE(missing.str().empty()) << "Sprites without a drawing:" << missing.str();
}

}  // namespace
