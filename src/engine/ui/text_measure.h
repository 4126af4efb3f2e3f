#pragma once

#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace engine {

// What layout asks of text: the size of a (rich) text at a font size, in canvas units. The
// renderer answers with real font metrics; headless runs use the fixed rule below.
class UiTextMeasurer {
 public:
  virtual ~UiTextMeasurer() = default;
  virtual Vec2 Measure(std::string_view text, float fontSize) const = 0;
};

// Without fonts: every character (code point, colour tags removed) advances 0.55 × the font
// size and a line is 1.2 × the font size high; '\n' starts a line. Near enough to a sans face
// for layouts to keep their shape headless.
class FixedAdvanceTextMeasurer : public UiTextMeasurer {
 public:
  static constexpr float kAdvance = 0.55f;
  static constexpr float kLineHeight = 1.2f;
  Vec2 Measure(std::string_view text, float fontSize) const override;
};

// The text with "<color=...>" and "</color>" tags removed.
std::string StripColorTags(std::string_view text);

}  // namespace engine
