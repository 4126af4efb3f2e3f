#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/render/draw_list.h"

namespace engine {

// Screen-space triangles of a placeholder sprite: the visible (filled) part of its body, and a
// small marker in the picture's own top-left corner, so flips, rotations and a scrolled
// texture show on screen (the marker moves with the texture offset and wraps at the edges;
// the name label stays in the middle, as it names the sprite rather than being part of it).
struct PlaceholderGeometry {
  std::vector<Vec2> body;    // a triangle list
  std::vector<Vec2> marker;  // a triangle list; empty unless the sprite is fully filled
};

PlaceholderGeometry BuildPlaceholderGeometry(const SpriteCommand& sprite);

// Maps a point of the image (u, v in 0..1, v down) to the screen through flip and rotation.
Vec2 SpritePointToScreen(const SpriteCommand& sprite, float u, float v);

}  // namespace engine
