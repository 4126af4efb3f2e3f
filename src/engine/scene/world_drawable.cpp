/*
 * Holds the geometry and colour work that drawables share. PlaceQuad combines a quad with its
 * object's transform into world units; PlacedQuad then gives the box used for culling or, through
 * a ScreenMapping, the pixel rectangle to draw. TintFor supplies the colour to multiply over the
 * sprite.
 */
#include "engine/scene/world_drawable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/render/placeholder_style.h"
#include "engine/ui/canvas.h"
#include "engine/world/ortho_camera.h"

namespace engine {

// The orthographic size is half the view's height in units: size 5 on 1000 pixels gives 100 pixels
// per unit. The same scale serves x, so the width only moves the centre.
ScreenMapping ScreenMapping::FromCamera(const OrthoCamera& camera) {
  const auto width = static_cast<float>(camera.PixelWidth());
  const auto height = static_cast<float>(camera.PixelHeight());
  return {camera.Position().XY(),
          {width * 0.5f, height * 0.5f},
          height / (2.0f * camera.OrthographicSize())};
}

void WorldDrawable::SetSortingLayerName(std::string_view name) {
  sortingLayer_ = SortingLayerIndex(name);
  // Index 0 also belongs to the default layer, so the name tells a real request for it from an
  // unknown one.
  if (sortingLayer_ == 0 && name != kDefaultSortingLayer) {
    Log().warn("Unknown sorting layer '{}' for a world drawable, drawn with '{}'", name,
               kDefaultSortingLayer);
  }
}

float WorldDrawable::Alpha() const {
  return color_.a;
}

void WorldDrawable::SetAlpha(float alpha) {
  color_.a = std::clamp(alpha, 0.0f, 1.0f);
}

Color WorldDrawable::TintFor(std::string_view sprite) const {
  if (!greyscale_) {
    return color_;
  }
  // Placeholders take their colour from the sprite name and the tint multiplies it; scaling
  // each channel down to the darkest one leaves a grey of the same shade.
  const Color body = PlaceholderColor(sprite);
  // For a body of (0.8, 0.4, 0.2) under a white tint the factors are 0.25, 0.5 and 1, and each
  // product is 0.2.
  const float darkest = std::min({body.r, body.g, body.b});
  const auto toward = [darkest](float channel, float tint) {
    // Avoids dividing by zero; the darkest channel is then 0, so the other products are black too.
    if (channel == 0.0f) {
      return tint;
    }
    return std::min(1.0f, tint * darkest / channel);
  };
  return {toward(body.r, color_.r), toward(body.g, color_.g), toward(body.b, color_.b), color_.a};
}

// The upright box around the turned quad: a half size of (2, 1) at 90 degrees becomes (1, 2).
// Absolute values keep it from going negative at other angles.
Rect PlacedQuad::Bounds() const {
  const float radians = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::fabs(std::cos(radians));
  const float s = std::fabs(std::sin(radians));
  const Vec2 half{c * halfSize.x + s * halfSize.y, s * halfSize.x + c * halfSize.y};
  return Rect::FromCenter(center, half);
}

SpriteCommand PlacedQuad::ToCommand(const ScreenMapping& mapping) const {
  SpriteCommand command;
  const Vec2 pixel = mapping.ToPixels(center);
  const float w = 2.0f * halfSize.x * mapping.pixelsPerUnit;
  const float h = 2.0f * halfSize.y * mapping.pixelsPerUnit;
  command.dest = {pixel.x - w * 0.5f, pixel.y - h * 0.5f, w, h};
  // The world turns counter-clockwise with y up; the screen turns clockwise with y down.
  command.rotationDegrees = -rotationDegrees;
  command.flipX = flipX;
  command.flipY = flipY;
  return command;
}

PlacedQuad PlaceQuad(const SceneObject& object, const SpriteQuad& quad) {
  const Vec3 scale = object.LossyScale();
  const Vec2 size{quad.size.x * scale.x, quad.size.y * scale.y};
  // The pivot's offset to the centre, mirrored along with a negative scale, then turned.
  const Vec2 offset{(0.5f - quad.pivot.x) * size.x, (0.5f - quad.pivot.y) * size.y};
  const float rotation = object.Rotation();
  const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // A 1 by 2 quad with pivot (0.5, 0) at scale 1 has offset (0, 1); turned by 90 degrees it is
  // (-1, 0).
  const Vec2 turned{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
  PlacedQuad placed;
  placed.center = object.Position().XY() + turned;
  placed.halfSize = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
  placed.rotationDegrees = rotation;
  // The half size has lost its sign, so a mirroring scale is carried as a flip; together with a
  // flip already set it cancels out.
  placed.flipX = quad.flipX != (scale.x < 0.0f);
  placed.flipY = quad.flipY != (scale.y < 0.0f);
  return placed;
}

}  // namespace engine
