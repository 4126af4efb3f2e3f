#include "ui/framework/components/fitted_text.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/text.h"

namespace fitted_text {
namespace {

constexpr float kPadding = 8.0f;
constexpr float kMeasureSlack = 0.9f;

// Where a line may break: after a space, or before any character that is not plain ASCII (the
// Korean, Japanese and accented texts), never inside a UTF-8 sequence.
std::vector<std::string> Pieces(const std::string& value) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t i = 0; i < value.size();) {
    const auto lead = static_cast<unsigned char>(value[i]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    length = std::min(length, value.size() - i);
    // Three-byte sequences are the CJK scripts, which break between any two characters.
    if (length >= 3 && !piece.empty()) {
      pieces.push_back(piece);
      piece.clear();
    }
    piece.append(value, i, length);
    if (lead == ' ' || length >= 3) {
      pieces.push_back(piece);
      piece.clear();
    }
    i += length;
  }
  if (!piece.empty()) {
    pieces.push_back(piece);
  }
  return pieces;
}

float WidthOf(engine::Text& text, const std::string& line) {
  text.SetText(line);
  return text.PreferredSize().x;
}

// Greedy lines of at most room wide; the last line takes whatever is left.
std::string Break(engine::Text& text, const std::string& value, float room, int maxLines) {
  const std::vector<std::string> pieces = Pieces(value);
  std::string result;
  std::string line;
  int lines = 1;
  for (const std::string& piece : pieces) {
    const std::string longer = line + piece;
    if (!line.empty() && lines < maxLines && WidthOf(text, longer) > room) {
      while (!line.empty() && line.back() == ' ') {
        line.pop_back();
      }
      result += line + "\n";
      line = piece == " " ? "" : piece;
      ++lines;
    } else {
      line = longer;
    }
  }
  return result + line;
}

}  // namespace

void Set(engine::Text* text, const std::string& value, float size, int maxLines) {
  if (text == nullptr) {
    return;
  }
  text->SetFontSize(size);
  text->SetText(value);
  const auto* place = text->Owner().GetComponent<engine::RectTransform>();
  // A little clear of the box's edges, so no glyph touches them; and a share of the width kept
  // back, as the headless measure runs a little narrower than the drawn font.
  const engine::Vec2 room =
      place != nullptr
          ? engine::Vec2{place->Size().x * kMeasureSlack - kPadding, place->Size().y - kPadding}
          : engine::Vec2{};
  if (room.x <= 0.0f || value.find('\n') != std::string::npos) {
    return;
  }
  if (maxLines > 1 && text->PreferredSize().x > room.x) {
    text->SetText(Break(*text, value, room.x, maxLines));
  }
  const engine::Vec2 laid = text->PreferredSize();
  float scale = 1.0f;
  if (laid.x > room.x) {
    scale = room.x / laid.x;
  }
  if (room.y > 0.0f && laid.y > room.y) {
    scale = std::min(scale, room.y / laid.y);
  }
  if (scale < 1.0f) {
    text->SetFontSize(std::max(kSmallestSize, size * scale));
  }
}

}  // namespace fitted_text
