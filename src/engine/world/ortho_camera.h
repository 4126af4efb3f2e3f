#pragma once

#include "engine/geometry/rect.h"
#include "engine/math/vector.h"

namespace engine {

// An orthographic camera looking down the z axis at the world plane. Its size is half the
// visible height in world units; the width follows from the viewport's aspect.
//
// Viewport points run from (0, 0) at the lower-left corner of the view to (1, 1) at the
// upper-right; screen points are pixels with the same lower-left origin and y growing upwards
// (the input layer turns a window's top-left mouse coordinates into these).
class OrthoCamera {
 public:
  OrthoCamera() = default;

  Vec3 Position() const { return position_; }
  void SetPosition(Vec3 position) { position_ = position; }
  float OrthographicSize() const { return size_; }
  // Sizes that are not positive are ignored.
  void SetOrthographicSize(float halfHeight);
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  void SetViewportPixels(int width, int height);
  float Aspect() const;

  // Half the visible width and height in world units.
  Vec2 HalfExtents() const;
  Rect ViewRect() const;

  Vec2 WorldToViewport(Vec2 world) const;
  Vec2 ViewportToWorld(Vec2 viewport) const;
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;

  // Whether any part of the rectangle is in view; with viewScale < 1 the test uses a view
  // shrunk around its centre (0.7: "inside the central 70 %").
  bool IsVisible(const Rect& rect, float viewScale = 1.0f) const;

 private:
  Vec3 position_{0.0f, 0.0f, -10.0f};
  float size_ = 5.0f;
  int pixelWidth_ = 1080;
  int pixelHeight_ = 1920;
};

}  // namespace engine
