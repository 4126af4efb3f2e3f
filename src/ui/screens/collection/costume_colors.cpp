/*
 * Appends the grade colours to two configuration lists, giving an image colour and a text colour
 * the same key, so one key finds a matching pair.
 */
#include "ui/screens/collection/costume_colors.h"

#include <array>
#include <string_view>

#include "core/config.h"

namespace {

struct GradeColour {
  std::string_view key;
  engine::Color image;  // card backgrounds, frames and page tints
  engine::Color text;   // grade names, darker so they read on the cream panels
};

// CostumeSystem::GradeColorKey builds its key as "CostumeBg_" plus the grade's enum name, so a key
// respelled here, even the capital C in UnCommon, would no longer match it.
constexpr std::array<GradeColour, 6> kGrades{{
    {"CostumeBg_Common", engine::Color::FromBytes(176, 184, 192),
     engine::Color::FromBytes(110, 118, 126)},
    {"CostumeBg_UnCommon", engine::Color::FromBytes(108, 191, 91),
     engine::Color::FromBytes(63, 138, 52)},
    {"CostumeBg_Rare", engine::Color::FromBytes(79, 163, 232),
     engine::Color::FromBytes(33, 110, 181)},
    {"CostumeBg_Epic", engine::Color::FromBytes(166, 107, 214),
     engine::Color::FromBytes(116, 66, 160)},
    {"CostumeBg_Legendary", engine::Color::FromBytes(245, 184, 46),
     engine::Color::FromBytes(201, 138, 18)},
    {"CostumeBg_Mystic", engine::Color::FromBytes(226, 87, 76),
     engine::Color::FromBytes(168, 53, 45)},
}};

constexpr engine::Color kGachaBackground = engine::Color::FromBytes(59, 46, 58);

}  // namespace

void AddCostumeColors(Config& config) {
  for (const GradeColour& grade : kGrades) {
    config._imageColorDefines.push_back({std::string(grade.key), grade.image});
    config._textColorDefines.push_back({std::string(grade.key), grade.text});
  }
  // This key goes into the image list alone; no text colour is added under it here.
  config._imageColorDefines.push_back({"GachaBg_Default", kGachaBackground});
}
