#pragma once

#include <optional>

#include "core/sprite_atlas.h"
#include "engine/ui/widgets/image.h"

// Shows the sprite on the image; a missing sprite leaves the image empty rather than showing
// the previous one. Without an image it does nothing.
inline void SetImageSprite(engine::Image* image, const std::optional<SpriteRef>& sprite) {
  if (image == nullptr) {
    return;
  }
  if (sprite) {
    image->SetSprite(sprite->atlas, sprite->name);
  } else {
    image->SetSprite("", "");
  }
}
