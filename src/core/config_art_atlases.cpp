/*
 * Sorts drawn sprite names into eight atlases by name prefix and hands those atlases to Config.
 * The folder variant reads the names from the drawings and passes them to the list variant, which
 * asks ArtAtlasOf where each belongs.
 */
#include "core/config_art_atlases.h"

#include <array>
#include <map>
#include <memory>
#include <utility>

#include "core/config.h"
#include "engine/log/log.h"
#include "engine/render/svg_art.h"

namespace {

constexpr std::string_view kCommon = "Common";

struct Family {
  std::string_view prefix;
  std::string_view atlas;
};

// The first matching prefix wins, so a prefix that extends another must stand before it. Each
// atlas name must also be one that FillConfigArtAtlases creates, or its at() throws.
constexpr std::array<Family, 10> kFamilies{{
    {"Ability_", "Ability"},
    {"Costume_", "Costume"},
    {"Suitcase_", "Box"},
    {"Event_", "Event"},
    {"Renovate_", "Renovate"},
    {"Shop_", "DynamicShop"},
    {"Dynamic_", "Dynamic"},
    {"Menu_", "Dynamic"},
    {"Item_", "Dynamic"},
    {"Currency_", "Dynamic"},
}};

}  // namespace

std::string_view ArtAtlasOf(std::string_view sprite) {
  for (const Family& family : kFamilies) {
    if (sprite.starts_with(family.prefix)) {
      return family.atlas;
    }
  }
  return kCommon;
}

void FillConfigArtAtlases(Config& config, const std::vector<std::string>& drawnSprites) {
  std::map<std::string_view, std::shared_ptr<SpriteAtlas>> atlases;
  for (const auto* name :
       {"Dynamic", "DynamicShop", "Common", "Renovate", "Ability", "Costume", "Box", "Event"}) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = name;
    // The key views the atlas's own name, so that name must not change while the map is in use.
    atlases.emplace(atlas->name, atlas);
  }
  for (const std::string& sprite : drawnSprites) {
    atlases.at(ArtAtlasOf(sprite))->spriteNames.insert(sprite);
  }
  // Config's sprite caches are not cleared here, so fill the atlases before the first look-up.
  config.DynamicAtlas = atlases.at("Dynamic");
  config.DynamicShopAtlas = atlases.at("DynamicShop");
  config.CommonAtlas = atlases.at("Common");
  config.RenovateAtlas = atlases.at("Renovate");
  config.AbilityAtlas = atlases.at("Ability");
  config.CostumeAtlas = atlases.at("Costume");
  config.BoxAtlas = atlases.at("Box");
  config.EventAtlas = atlases.at("Event");
}

void FillConfigArtAtlasesFromFolder(Config& config, const std::filesystem::path& artFolder) {
  const engine::SvgArt art = engine::SvgArt::Open(artFolder);
  if (art.Count() == 0) {
    engine::Log().warn("No drawings in {}: the sprite atlases are empty", artFolder.string());
  }
  FillConfigArtAtlases(config, art.Names());
}
