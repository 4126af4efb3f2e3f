/*
 * Turns an atlas sprite on an object into one draw command. PlaceQuad supplies the geometry for
 * both the bounds and the drawing, so culling and drawing agree on where the sprite lies.
 */
#include "engine/scene/sprite_renderer.h"

#include <utility>

#include "engine/core/scene_object.h"

namespace engine {

SpriteRenderer::SpriteRenderer(std::string atlas, std::string sprite, Vec2 size)
    : atlas_(std::move(atlas)), sprite_(std::move(sprite)) {
  quad_.size = size;
}

void SpriteRenderer::SetSprite(std::string atlas, std::string sprite) {
  atlas_ = std::move(atlas);
  sprite_ = std::move(sprite);
}

void SpriteRenderer::SetFlip(bool flipX, bool flipY) {
  quad_.flipX = flipX;
  quad_.flipY = flipY;
}

std::optional<Rect> SpriteRenderer::WorldBounds() const {
  if (sprite_.empty() || GetColor().ToBytes().a == 0) {
    return std::nullopt;
  }
  return PlaceQuad(Owner(), quad_).Bounds();
}

// An empty name or zero alpha is not tested here; the world pass has already skipped those through
// WorldBounds.
void SpriteRenderer::Emit(DrawList& list, const ScreenMapping& mapping, DrawDepth depth) const {
  SpriteCommand command = PlaceQuad(Owner(), quad_).ToCommand(mapping);
  command.atlas = atlas_;
  command.sprite = sprite_;
  command.tint = TintFor(sprite_);
  list.AddSprite(depth, std::move(command));
}

}  // namespace engine
