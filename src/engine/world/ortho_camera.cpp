/*
 * Maps points between world units, the 0-to-1 viewport and pixels. The screen conversions go
 * through the viewport ones, and those rest on the position and half extents, so a change of size,
 * position or pixel dimensions shows in the next call.
 */
#include "engine/world/ortho_camera.h"

#include <algorithm>

namespace engine {

void OrthoCamera::SetOrthographicSize(float halfHeight) {
  if (halfHeight > 0.0f) {
    size_ = halfHeight;
  }
}

void OrthoCamera::SetViewportPixels(int width, int height) {
  // At least one pixel each way, so neither the aspect nor the screen conversions divide by zero.
  pixelWidth_ = std::max(1, width);
  pixelHeight_ = std::max(1, height);
}

float OrthoCamera::Aspect() const {
  return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_);
}

Vec2 OrthoCamera::HalfExtents() const {
  // With the defaults, 5 * 1080 / 1920 gives a half width of 2.8125 beside the half height of 5.
  return {size_ * Aspect(), size_};
}

Rect OrthoCamera::ViewRect() const {
  return Rect::FromCenter(position_.XY(), HalfExtents());
}

Vec2 OrthoCamera::WorldToViewport(Vec2 world) const {
  const Vec2 half = HalfExtents();
  const Vec2 offset = world - position_.XY();
  return {0.5f + offset.x / (2.0f * half.x), 0.5f + offset.y / (2.0f * half.y)};
}

Vec2 OrthoCamera::ViewportToWorld(Vec2 viewport) const {
  const Vec2 half = HalfExtents();
  return position_.XY() +
         Vec2{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y};
}

Vec2 OrthoCamera::WorldToScreen(Vec2 world) const {
  const Vec2 v = WorldToViewport(world);
  return {v.x * static_cast<float>(pixelWidth_), v.y * static_cast<float>(pixelHeight_)};
}

Vec2 OrthoCamera::ScreenToWorld(Vec2 screen) const {
  return ViewportToWorld(
      {screen.x / static_cast<float>(pixelWidth_), screen.y / static_cast<float>(pixelHeight_)});
}

bool OrthoCamera::IsVisible(const Rect& rect, float viewScale) const {
  const Rect view = Rect::FromCenter(position_.XY(), HalfExtents() * viewScale);
  return view.OverlapsWithEdges(rect);
}

}  // namespace engine
