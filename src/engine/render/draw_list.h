#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/geometry/rect.h"
#include "engine/math/vector.h"
#include "engine/render/color.h"

namespace engine {

// Where a command sits in the frame: lower layers first, then lower orders, then the order
// the commands were added in. Layer and order are the canvas sorting layer and order.
struct DrawDepth {
  int layer = 0;
  int order = 0;
};

struct SortKey {
  int layer = 0;
  int order = 0;
  std::uint32_t sequence = 0;

  constexpr auto operator<=>(const SortKey&) const = default;
};

struct FillRectCommand {
  Rect rect;
  Color color;
};

// How a filled image shows a fraction of itself: growing from the left edge, from the bottom
// edge, or clockwise from twelve o'clock.
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial };

struct SpriteCommand {
  std::string atlas;
  std::string sprite;
  Rect dest;
  float rotationDegrees = 0.0f;  // clockwise on screen, about the centre of dest
  Color tint = Color::White();
  bool flipX = false;
  bool flipY = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;  // 0..1; 1 draws the whole image
  // Where the picture starts, in whole pictures (x right, y up): the picture moves by minus
  // this and wraps around inside dest, as a repeated texture scrolls.
  Vec2 textureOffset;
};

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

struct TextCommand {
  std::string text;        // UTF-8, may hold <color=#RRGGBB>..</color> tags and '\n' line breaks
  float fontSize = 24.0f;  // pixels
  Color color = Color::White();
  Rect rect;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  // Lines longer than this break into several (0: only at '\n').
  float wrapWidth = 0.0f;
};

// Clips every later command (in sorted order) to the rectangle, intersected with the clip
// already in force, until the matching pop.
struct PushClipCommand {
  Rect rect;
};
struct PopClipCommand {};

using DrawCommandBody =
    std::variant<FillRectCommand, SpriteCommand, TextCommand, PushClipCommand, PopClipCommand>;

struct DrawCommand {
  SortKey key;
  DrawCommandBody body;
};

// One frame's worth of drawing, filled by the UI and world renderers and consumed by a
// Renderer. Clearing keeps the storage, so refilling each frame does not allocate.
class DrawList {
 public:
  void Clear();

  void AddRect(DrawDepth depth, const Rect& rect, Color color);
  void AddSprite(DrawDepth depth, SpriteCommand sprite);
  void AddText(DrawDepth depth, TextCommand text);
  void PushClip(DrawDepth depth, const Rect& rect);
  void PopClip(DrawDepth depth);

  std::size_t Size() const { return commands_.size(); }
  bool Empty() const { return commands_.empty(); }

  // Commands in insertion order.
  const std::vector<DrawCommand>& Commands() const { return commands_; }

  // Commands in drawing order, valid until the list next changes. The sort is computed once
  // per change of the list.
  const std::vector<const DrawCommand*>& Sorted() const;

 private:
  void Add(DrawDepth depth, DrawCommandBody body);

  std::vector<DrawCommand> commands_;
  std::uint32_t nextSequence_ = 0;
  mutable std::vector<const DrawCommand*> sorted_;
  mutable bool sortedValid_ = false;
};

}  // namespace engine
