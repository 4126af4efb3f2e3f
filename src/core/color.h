#pragma once

// A colour of texts and images, channels 0-1. Defaults to opaque white, the colour a missing
// key falls back to.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
};
