#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class Config;

// Which of Config's atlases a drawn sprite belongs to, by the family its name starts with:
// "Ability_" the ability atlas, "Costume_" the costume atlas, "Suitcase_" the box atlas,
// "Event_" the event atlas, "Renovate_" the renovation atlas, "Shop_" the shop atlas,
// "Dynamic_", "Menu_", "Item_" and "Currency_" the dynamic atlas, everything else the common
// atlas.
std::string_view ArtAtlasOf(std::string_view sprite);

// Fills Config's atlases with the sprites that have a drawing, so the atlas look-ups find what
// the renderer packs into its pages. Headless runs fill them too: only names are read.
void FillConfigArtAtlases(Config& config, const std::vector<std::string>& drawnSprites);
void FillConfigArtAtlasesFromFolder(Config& config, const std::filesystem::path& artFolder);
