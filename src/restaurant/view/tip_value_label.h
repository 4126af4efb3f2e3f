#pragma once

#include <string>

// The money label that floats over a spot of the floor: a text, its critical colour, shown or
// hidden, and the short rise-and-fade it plays when it hides. A plain record until the in-world
// widget art exists; the view draws it.
struct TipValueLabel {
  std::string text;
  bool critical = false;
  bool active = false;
  // Playing its "Hide" (rise, fade and particle burst): seconds left.
  float hideTime = 0.0f;

  static constexpr float kHideSeconds = 0.8f;

  void UpdateValue(std::string value, bool isCritical) {
    text = std::move(value);
    critical = isCritical;
  }
  void Hide() { hideTime = kHideSeconds; }
};
