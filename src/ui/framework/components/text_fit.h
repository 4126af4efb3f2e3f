#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/text.h"

// Labels break lines only at '\n', so a text longer than its box (a long description, another
// language) would run out of it. This sets the text at its layout size and shrinks the size,
// down to a floor, until the text fits the box's width.
class FittedText {
 public:
  static constexpr float kSmallestSize = 14.0f;

  // The label's own size is its layout size: remembered the first time it is set.
  void Set(engine::Text* text, std::string value) {
    if (text == nullptr) {
      return;
    }
    if (layoutSize_ <= 0.0f) {
      layoutSize_ = text->FontSize();
    }
    text->SetText(std::move(value));
    text->SetFontSize(layoutSize_);
    const auto* place = text->Owner().GetComponent<engine::RectTransform>();
    const float room = place != nullptr ? place->Size().x : 0.0f;
    const float wide = text->PreferredSize().x;
    if (room > 0.0f && wide > room) {
      text->SetFontSize(std::max(kSmallestSize, layoutSize_ * room / wide));
    }
  }

 private:
  float layoutSize_ = 0.0f;
};
