#pragma once

#include <string>

#include "engine/scene/world_drawable.h"

namespace engine {

// A sprite of an atlas drawn at its object: the tile of a floor, a machine, a cat's part.
// An empty sprite name draws nothing (a name missing from an atlas leaves no sprite).
class SpriteRenderer : public WorldDrawable {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(std::string atlas, std::string sprite, Vec2 size = {1.0f, 1.0f});

  const std::string& Atlas() const { return atlas_; }
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string atlas, std::string sprite);
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

  SpriteQuad& Quad() { return quad_; }
  const SpriteQuad& Quad() const { return quad_; }
  void SetSize(Vec2 size) { quad_.size = size; }
  void SetPivot(Vec2 pivot) { quad_.pivot = pivot; }
  void SetFlip(bool flipX, bool flipY);

  std::optional<Rect> WorldBounds() const override;
  void Emit(DrawList& list, const ScreenMapping& mapping, DrawDepth depth) const override;

 private:
  std::string atlas_;
  std::string sprite_;
  SpriteQuad quad_;
};

}  // namespace engine
