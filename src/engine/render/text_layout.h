#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry/rect.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"

namespace engine {

// The font facts text layout needs. A face is a small index chosen per character (a Latin and
// a CJK face, for example); each back end answers with its own fonts or with a fixed rule.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual int FaceFor(char32_t cp) const = 0;
  virtual float Width(int face, std::string_view utf8, float fontSize) const = 0;
  virtual float Ascent(int face, float fontSize) const = 0;
  virtual float LineHeight(int face, float fontSize) const = 0;
};

// A stretch of one colour and one face on one line, placed relative to its line's left edge.
struct TextPiece {
  std::string text;
  Color color;
  int face = 0;
  float x = 0.0f;
  float width = 0.0f;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0.0f;
  float ascent = 0.0f;  // baseline distance from the line top: the tallest face on the line
  float height = 0.0f;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0.0f;
  float height = 0.0f;
};

// Lays out a rich text (colour tags, '\n' breaks) in lines, one piece per colour and face.
// With a wrapWidth above 0 a line longer than it breaks after a space or beside a wide (CJK)
// character, and a word longer than the whole width between characters; otherwise a line is
// as wide as its text.
TextLayout LayOutText(std::string_view text, Color base, float fontSize, const FontMetrics& metrics,
                      float wrapWidth = 0.0f);

// Top-left corner of a block of the given size aligned inside rect.
struct TextOrigin {
  float x = 0.0f;
  float y = 0.0f;
};
TextOrigin AlignBlock(const Rect& rect, float width, float height, HorizontalAlign horizontal,
                      VerticalAlign vertical);

}  // namespace engine
