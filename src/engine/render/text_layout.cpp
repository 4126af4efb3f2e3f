#include "engine/render/text_layout.h"

#include <algorithm>

#include "engine/render/rich_text.h"
#include "engine/render/utf8.h"

namespace engine {
namespace {

void FinishPiece(TextLine& line, TextPiece& piece, float fontSize, const FontMetrics& metrics) {
  if (piece.text.empty()) {
    return;
  }
  piece.x = line.width;
  piece.width = metrics.Width(piece.face, piece.text, fontSize);
  line.width += piece.width;
  line.ascent = std::max(line.ascent, metrics.Ascent(piece.face, fontSize));
  line.height = std::max(line.height, metrics.LineHeight(piece.face, fontSize));
  line.pieces.push_back(std::move(piece));
  piece = TextPiece{};
}

}  // namespace

TextLayout LayOutText(std::string_view text, Color base, float fontSize,
                      const FontMetrics& metrics) {
  TextLayout layout;
  TextLine line;
  TextPiece piece;
  const auto finishLine = [&] {
    FinishPiece(line, piece, fontSize, metrics);
    if (line.pieces.empty()) {
      // An empty line still takes the height of the first face.
      line.ascent = metrics.Ascent(0, fontSize);
      line.height = metrics.LineHeight(0, fontSize);
    }
    layout.width = std::max(layout.width, line.width);
    layout.height += line.height;
    layout.lines.push_back(std::move(line));
    line = TextLine{};
  };
  for (const auto& run : ParseRichText(text, base)) {
    std::size_t pos = 0;
    while (pos < run.text.size()) {
      const std::size_t start = pos;
      const char32_t cp = NextCodePoint(run.text, pos);
      if (cp == U'\n') {
        finishLine();
        continue;
      }
      if (cp == U'\r') {
        continue;
      }
      // A space joins the piece it is in, so words of one script separated by spaces stay one
      // piece instead of switching faces at every gap.
      const int face = (cp == U' ' && !piece.text.empty()) ? piece.face : metrics.FaceFor(cp);
      if (!piece.text.empty() && (piece.face != face || !(piece.color == run.color))) {
        FinishPiece(line, piece, fontSize, metrics);
      }
      piece.face = face;
      piece.color = run.color;
      piece.text.append(run.text, start, pos - start);
    }
  }
  finishLine();
  return layout;
}

TextOrigin AlignBlock(const Rect& rect, float width, float height, HorizontalAlign horizontal,
                      VerticalAlign vertical) {
  TextOrigin origin{rect.x, rect.y};
  switch (horizontal) {
    case HorizontalAlign::Left:
      break;
    case HorizontalAlign::Center:
      origin.x += (rect.width - width) * 0.5f;
      break;
    case HorizontalAlign::Right:
      origin.x += rect.width - width;
      break;
  }
  switch (vertical) {
    case VerticalAlign::Top:
      break;
    case VerticalAlign::Middle:
      origin.y += (rect.height - height) * 0.5f;
      break;
    case VerticalAlign::Bottom:
      origin.y += rect.height - height;
      break;
  }
  return origin;
}

}  // namespace engine
