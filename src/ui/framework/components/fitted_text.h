#pragma once

#include <string>

namespace engine {
class Text;
}  // namespace engine

// Texts set into a fixed box: the engine's labels break lines only at '\n' and never shrink,
// so a long line in another language would run past its panel.
namespace fitted_text {

// The smallest size a fitted text is set in; below it a label no longer reads.
inline constexpr float kSmallestSize = 14.0f;

// Sets value at size, broken into at most maxLines lines at spaces (or between characters, for
// scripts written without spaces) so each fits the label's width, and set smaller when even
// that does not fit.
void Set(engine::Text* text, const std::string& value, float size, int maxLines = 1);

}  // namespace fitted_text
