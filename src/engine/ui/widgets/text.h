#pragma once

#include <string>

#include "engine/math/vector.h"
#include "engine/ui/graphic.h"

namespace engine {

// A label. Colour tags ("<color=#RRGGBB>…</color>") pass through to the renderer when rich
// text is on; the size is fixed (no best fit). Lines break at '\n' and, with wrapping on, also
// where they would run past the label's width.
class Text : public Graphic {
 public:
  const std::string& String() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0.0f ? size : fontSize_; }
  UiAlignment Alignment() const { return alignment_; }
  void SetAlignment(UiAlignment alignment) { alignment_ = alignment; }
  bool RichText() const { return richText_; }
  void SetRichText(bool value) { richText_ = value; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool value) { wrap_ = value; }

  // Size of the text as laid out, through the measurer of this runtime's UI system.
  Vec2 PreferredSize() const;

 private:
  std::string text_;
  float fontSize_ = 24.0f;
  UiAlignment alignment_ = UiAlignment::UpperLeft;
  bool richText_ = true;
  bool wrap_ = false;
};

}  // namespace engine
