/*
 * Shapes progress with one formula per curve and translates curves to and from names through a
 * shared table. A curve added to the enum needs both a case in EvaluateEase and a row in the
 * table; without the row it cannot be parsed and EaseName reports it as Linear.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<Ease, std::string_view>, 8> kNames = {{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InExpo, "InExpo"},
}};

float Pow4(float v) {
  return v * v * v * v;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // The halves meet in the middle: at 0.5 the second formula gives 1 - 1 * 1 * 0.5 = 0.5, the
      // value the first approaches.
      return t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) * 0.5f;
    case Ease::InQuart:
      return Pow4(t);
    case Ease::OutQuart:
      return 1.0f - Pow4(1.0f - t);
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * Pow4(t) : 1.0f - Pow4(2.0f - 2.0f * t) * 0.5f;
    case Ease::InExpo:
      // The plain exponential never reaches 0, so the start is pinned.
      return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
  }
  // Reached only for a value outside the enum, which then eases linearly.
  return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (const auto& [ease, text] : kNames) {
    if (text == name) {
      return ease;
    }
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const auto& [e, text] : kNames) {
    if (e == ease) {
      return text;
    }
  }
  return "Linear";
}

}  // namespace engine
