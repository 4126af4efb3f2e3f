#pragma once

#include <string_view>

#include "engine/render/text_layout.h"

namespace engine {

struct TextSize {
  float width = 0.0f;
  float height = 0.0f;

  bool operator==(const TextSize&) const = default;
};

// What the UI asks of text for its layout, answered by whichever renderer is running.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Size of the laid-out text (colour tags removed, one line per '\n') at fontSize pixels.
  virtual TextSize MeasureText(std::string_view text, float fontSize) const = 0;
};

// Measures with real font metrics through the shared layout.
class LayoutTextMeasurer : public TextMeasurer {
 public:
  explicit LayoutTextMeasurer(const FontMetrics& metrics) : metrics_(metrics) {}
  TextSize MeasureText(std::string_view text, float fontSize) const override;

 private:
  const FontMetrics& metrics_;
};

// Metrics without fonts, for headless runs: every narrow character advances 0.55 em, every
// wide (CJK, Hangul, kana) one 1 em; ascent 0.8 em, line height 1.2 em. Close enough to
// DejaVu Sans and Noto Sans CJK for layouts to come out the same shape as on screen.
class FixedAdvanceMetrics : public FontMetrics {
 public:
  static constexpr int kNarrowFace = 0;
  static constexpr int kWideFace = 1;
  static constexpr float kNarrowAdvance = 0.55f;
  static constexpr float kWideAdvance = 1.0f;
  static constexpr float kAscent = 0.8f;
  static constexpr float kLineHeight = 1.2f;

  int FaceFor(char32_t cp) const override;
  float Width(int face, std::string_view utf8, float fontSize) const override;
  float Ascent(int face, float fontSize) const override;
  float LineHeight(int face, float fontSize) const override;
};

class FixedAdvanceTextMeasurer : public TextMeasurer {
 public:
  TextSize MeasureText(std::string_view text, float fontSize) const override;

 private:
  FixedAdvanceMetrics metrics_;
};

}  // namespace engine
