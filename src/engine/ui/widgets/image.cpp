/*
 * Stores which sprite to draw and how much of it to fill, turning a NaN or infinite fill into 0.
 */
#include "engine/ui/widgets/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetSprite(std::string atlas, std::string sprite) {
  atlas_ = std::move(atlas);
  sprite_ = std::move(sprite);
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

}  // namespace engine
