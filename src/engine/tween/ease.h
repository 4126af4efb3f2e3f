#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The easing curves the game's moves, fades and scales use. Each maps progress in [0, 1] to
// eased progress with Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
};

// What a tween uses when its maker names no curve.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress; t is clamped to [0, 1] first.
float EvaluateEase(Ease ease, float t);

// Parses a curve name as written in content files ("OutQuart"); nullopt for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
