#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

// Scales a canvas so a layout made for the reference resolution fits any screen. The factor
// blends the width ratio and the height ratio in log space: match 0 follows the width, 1 the
// height, 0.5 halfway (in ratio terms) between them.
class CanvasScaler : public Component {
 public:
  static constexpr Vec2 kDefaultReference{720.0f, 1280.0f};

  Vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(Vec2 reference) { reference_ = reference; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);

  // Screen pixels per canvas unit for this screen size; 1 for a degenerate size.
  float ScaleFor(Vec2 screenSize) const;

 private:
  Vec2 reference_ = kDefaultReference;
  float match_ = 0.0f;
};

}  // namespace engine
