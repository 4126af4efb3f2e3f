#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/geometry/rect.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"

namespace engine {
class CameraComponent;
}  // namespace engine
class InGameMode;
struct StageLayout;

// The player's view of the floor: framed at the start on the kitchen and the desks, never so far
// out that a cat is hard to see on a phone, and dragged by the player within the stage's camera
// bounds. The bounds are the world rectangle the view may show; the part of the screen between
// the HUD's top and bottom bars is what they hold, since that is where the floor is seen.
class FloorCamera : public engine::Component {
 public:
  // A cat's model stands about this tall, in cells, and is shown at least this many pixels tall
  // on a 1280-pixel-high screen (56, and a pixel for rounding): as far out as the view goes, since
  // the floor's kitchen and desks are taller than the HUD leaves room for at that size.
  static constexpr float kCatHeightCells = 1.3f;
  static constexpr float kMinCatPixels = 57.0f;
  // Room around the framed places, in cells.
  static constexpr float kFrameMarginCells = 0.25f;
  // How far the player may zoom in from the start, as a share of the start's size.
  static constexpr float kZoomInShare = 0.75f;

  // Where the camera looks and half the height it shows, in world units.
  struct Framing {
    engine::Vec2 centre;
    float halfHeight = 1.0f;
  };

  // The places the start frames: the machines and their work spots, the counters and the main
  // desks with their seats and order spots (the kitchen and the dining room the stage starts
  // with).
  static engine::Rect KitchenAndDesks(const StageLayout& layout);
  // The used area (every place of the stage) framed whole between the HUD's bars when that
  // leaves cats large enough; otherwise the kitchen and desks at the smallest zoom that does
  // (from their left when wider than the screen), the rest a drag away.
  static Framing FrameForPlay(const StageLayout& layout, bool eventPlay = false,
                              engine::ScreenSize screen = engine::kDefaultScreenSize);
  // The camera positions that keep the band between the HUD's bars inside the stage's bounds at
  // that size. Along an axis where the band is larger than the bounds the camera stays at
  // `rest`.
  static engine::Rect PositionBounds(const engine::Rect& stageBounds, float halfHeight,
                                     engine::Vec2 rest, bool eventPlay = false,
                                     engine::ScreenSize screen = engine::kDefaultScreenSize);
  // Pixels a cell covers at a framing on that screen.
  static float PixelsPerUnit(const Framing& framing,
                             engine::ScreenSize screen = engine::kDefaultScreenSize);

  // Turns the camera's pan on, at the framing, bounded by the mode's camera bounds.
  void Build(engine::CameraComponent& camera, InGameMode* mode, const Framing& framing,
             bool eventPlay);

 protected:
  // The bounds follow the mode's (the event HUD moves them) and the zoom.
  void LateUpdate(float deltaTime) override;

 private:
  void ApplyBounds();

  engine::Handle<engine::CameraComponent> camera_;
  engine::Handle<InGameMode> mode_;
  engine::Rect applied_;
  float appliedSize_ = 0.0f;
  engine::Vec2 rest_;
  bool eventPlay_ = false;
};
