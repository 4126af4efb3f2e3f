/*
 * Measures text by running the shared layout without a wrap width and keeping only the block's
 * size. The fixed-advance measurer takes the same path with font-free metrics, so colour tags and
 * line breaks count alike in both.
 */
#include "engine/render/text_measurer.h"

#include "engine/render/utf8.h"

namespace engine {

TextSize LayoutTextMeasurer::MeasureText(std::string_view text, float fontSize) const {
  const TextLayout layout = LayOutText(text, Color::White(), fontSize, metrics_);
  return {layout.width, layout.height};
}

int FixedAdvanceMetrics::FaceFor(char32_t cp) const {
  return IsWideCodePoint(cp) ? kWideFace : kNarrowFace;
}

float FixedAdvanceMetrics::Width(int face, std::string_view utf8, float fontSize) const {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    NextCodePoint(utf8, pos);
    ++count;
  }
  // Three narrow characters at size 20 give 3 * 0.55 * 20 = 33; a malformed byte counts as one
  // character.
  const float advance = face == kWideFace ? kWideAdvance : kNarrowAdvance;
  return static_cast<float>(count) * advance * fontSize;
}

float FixedAdvanceMetrics::Ascent(int, float fontSize) const {
  return kAscent * fontSize;
}

float FixedAdvanceMetrics::LineHeight(int, float fontSize) const {
  return kLineHeight * fontSize;
}

TextSize FixedAdvanceTextMeasurer::MeasureText(std::string_view text, float fontSize) const {
  return LayoutTextMeasurer(metrics_).MeasureText(text, fontSize);
}

}  // namespace engine
