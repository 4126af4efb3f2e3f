#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/color.h"

namespace engine {

// Until art exists every sprite is drawn as a coloured shape with a short label. The colour
// comes from a hash of the sprite name, so the same sprite looks the same on every screen,
// in every run and on every machine.
std::uint32_t HashSpriteName(std::string_view name);  // 32-bit FNV-1a
Color PlaceholderColor(std::string_view spriteName);

// Initials of the name's words (up to three, upper case) followed by its last number, so
// "icon_gem_pack" reads "IGP" and "Desk_02" reads "D02". A one-word name gives its first two
// letters ("Gem" reads "Ge"); a name with neither letters nor digits gives "?".
std::string PlaceholderLabel(std::string_view spriteName);

// Black or white, whichever reads better on the background.
Color LabelColorOn(Color background);

// The orientation marker's shade: the body colour darkened.
Color MarkerColorOf(Color body);

}  // namespace engine
