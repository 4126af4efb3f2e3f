#pragma once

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

// The names of the sprites packed into one atlas.
struct SpriteAtlas {
  std::string name;
  std::set<std::string, std::less<>> spriteNames;

  std::optional<SpriteRef> GetSprite(std::string_view spriteName) const {
    if (spriteNames.find(spriteName) == spriteNames.end())
      return std::nullopt;
    return SpriteRef{name, std::string(spriteName)};
  }
};
