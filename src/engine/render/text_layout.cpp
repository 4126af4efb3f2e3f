#include "engine/render/text_layout.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// One character of a rich text, with the colour its run gives it.
struct Glyph {
  std::string_view utf8;
  Color color;
  char32_t cp = 0;
};

bool IsSpace(const Glyph& glyph) {
  return glyph.cp == U' ';
}

// A line of glyphs, one piece per colour and face.
TextLine BuildLine(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end,
                   float fontSize, const FontMetrics& metrics) {
  TextLine line;
  TextPiece piece;
  for (std::size_t i = begin; i < end; ++i) {
    const Glyph& glyph = glyphs[i];
    // A space joins the piece it is in, so words of one script separated by spaces stay one
    // piece instead of switching faces at every gap.
    const int face =
        (IsSpace(glyph) && !piece.text.empty()) ? piece.face : metrics.FaceFor(glyph.cp);
    if (!piece.text.empty() && (piece.face != face || !(piece.color == glyph.color))) {
      FinishPiece(line, piece, fontSize, metrics);
    }
    piece.face = face;
    piece.color = glyph.color;
    piece.text.append(glyph.utf8);
  }
  FinishPiece(line, piece, fontSize, metrics);
  if (line.pieces.empty()) {
    // An empty line still takes the height of the first face.
    line.ascent = metrics.Ascent(0, fontSize);
    line.height = metrics.LineHeight(0, fontSize);
  }
  return line;
}

// Whether a line may end just before glyph i: after a space, or beside a wide character
// (scripts written without spaces break between any two of theirs).
bool BreakBefore(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t i) {
  if (i <= begin || i >= glyphs.size()) {
    return false;
  }
  const Glyph& before = glyphs[i - 1];
  const Glyph& at = glyphs[i];
  if (IsSpace(at)) {
    return false;  // the space stays at the end of the line it follows
  }
  return IsSpace(before) || IsWideCodePoint(before.cp) || IsWideCodePoint(at.cp);
}

// The line [begin, end) without its trailing spaces, which never count against the width.
std::size_t TrimEnd(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
  while (end > begin && IsSpace(glyphs[end - 1])) {
    --end;
  }
  return end;
}

// Splits a paragraph into lines no wider than wrapWidth where it can: at the last break that
// fits, else (a word longer than the line) between characters.
void WrapParagraph(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end,
                   float fontSize, float wrapWidth, const FontMetrics& metrics,
                   std::vector<std::pair<std::size_t, std::size_t>>& lines) {
  const auto width = [&](std::size_t from, std::size_t to) {
    return BuildLine(glyphs, from, TrimEnd(glyphs, from, to), fontSize, metrics).width;
  };
  std::size_t start = begin;
  while (start < end) {
    std::size_t fitted = start;  // the longest break-ended line that fits so far
    std::size_t next = start + 1;
    for (; next <= end; ++next) {
      const bool breakable = next == end || BreakBefore(glyphs, start, next);
      if (!breakable) {
        continue;
      }
      if (width(start, next) > wrapWidth) {
        break;
      }
      fitted = next;
    }
    if (fitted == start) {
      // Not even one word fits: take as many characters as do, at least one.
      fitted = start + 1;
      while (fitted < end && width(start, fitted + 1) <= wrapWidth) {
        ++fitted;
      }
    }
    lines.emplace_back(start, TrimEnd(glyphs, start, fitted));
    start = fitted;
    while (start < end && IsSpace(glyphs[start])) {
      ++start;  // a line never starts with the space it broke at
    }
  }
  if (begin == end) {
    lines.emplace_back(begin, end);
  }
}

}  // namespace

TextLayout LayOutText(std::string_view text, Color base, float fontSize, const FontMetrics& metrics,
                      float wrapWidth) {
  const std::vector<TextRun> runs = ParseRichText(text, base);
  std::vector<Glyph> glyphs;
  for (const auto& run : runs) {
    std::size_t pos = 0;
    while (pos < run.text.size()) {
      const std::size_t start = pos;
      const char32_t cp = NextCodePoint(run.text, pos);
      if (cp == U'\r') {
        continue;
      }
      glyphs.push_back({std::string_view(run.text).substr(start, pos - start), run.color, cp});
    }
  }
  // Paragraphs end at '\n'; each is one line, or several when wrapping.
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  std::size_t paragraph = 0;
  for (std::size_t i = 0; i <= glyphs.size(); ++i) {
    if (i < glyphs.size() && glyphs[i].cp != U'\n') {
      continue;
    }
    if (wrapWidth > 0.0f) {
      WrapParagraph(glyphs, paragraph, i, fontSize, wrapWidth, metrics, lines);
    } else {
      lines.emplace_back(paragraph, i);
    }
    paragraph = i + 1;
  }
  TextLayout layout;
  for (const auto& [from, to] : lines) {
    TextLine line = BuildLine(glyphs, from, to, fontSize, metrics);
    layout.width = std::max(layout.width, line.width);
    layout.height += line.height;
    layout.lines.push_back(std::move(line));
  }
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
