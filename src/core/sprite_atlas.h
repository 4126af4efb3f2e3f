#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// A sprite named within its atlas. Screens keep this until the renderer resolves it.
struct SpriteRef {
  std::string atlas;
  std::string name;

  friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

// The names of the sprites packed into one atlas. A sprite may be drawn by a drawing of
// another name (a stage atlas gives its region's own desk under the name "Desk").
struct SpriteAtlas {
  std::string name;
  std::set<std::string, std::less<>> spriteNames;
  // Sprite name -> the drawing that draws it, for sprites not drawn by their own name.
  std::map<std::string, std::string, std::less<>> drawings;

  std::optional<SpriteRef> GetSprite(std::string_view spriteName) const {
    if (spriteNames.find(spriteName) == spriteNames.end())
      return std::nullopt;
    const auto drawn = drawings.find(spriteName);
    return SpriteRef{name, drawn == drawings.end() ? std::string(spriteName) : drawn->second};
  }
};
