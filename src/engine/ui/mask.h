#pragma once

#include "engine/core/component.h"

namespace engine {

// Clips everything below its object to its rectangle, for drawing and for pointer hits. The
// clip is the rectangle's screen-aligned bounds when drawing, and the exact rectangle when
// hit testing; masks inside masks intersect.
class RectMask : public Component {};

// A mask shaped by its own graphic. Clipping follows the rectangle (there is no stencil); the
// graphic itself is drawn only when showMaskGraphic is on, but still takes pointer hits.
class Mask : public RectMask {
 public:
  bool ShowMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
