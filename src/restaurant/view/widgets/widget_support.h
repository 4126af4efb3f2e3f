#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/big_integer.h"
#include "engine/math/vector.h"

namespace engine {
class AnimatorComponent;
struct AnimatorController;
class Image;
class SceneObject;
}  // namespace engine
class InGameFloatingUI;

// What the floor's widgets share: texts, sprites by name, the money of the running mode, and
// their show and hide animations.
namespace WidgetSupport {

inline constexpr std::string_view kCommonAtlas = "Common";
inline constexpr std::string_view kStageAtlas = "Stage";

// The localised text of the key ("empty!!" and the key when missing, as everywhere).
std::string Text(std::string_view key);
// The key's text with "{0}" replaced by the number.
std::string Format(std::string_view key, int number);
// The current mode's stage index; 0 while no mode is loaded.
int StageIdx();
// The current mode's money; 0 while no mode is loaded.
engine::BigInteger Money();

// The common atlas's sprite of that name, or the name in the common atlas when the atlas
// lists no such sprite (its drawing, else its placeholder). Set only when it changes.
void SetCommonSprite(engine::Image& image, std::string_view name);
void SetStageSprite(engine::Image& image, std::string_view name);

void PlaySound(std::string_view key);

// A pop in, a fade out; the end of "Hide" switches the widget off. hideRise moves the body up
// (in pixels) while it fades, for the value pop-ups.
std::shared_ptr<const engine::AnimatorController> WidgetAnimator(float hideSeconds, float hideRise);
// Puts the animator on body (a child with a canvas group) and wires the widget to it.
engine::AnimatorComponent& AttachAnimator(InGameFloatingUI& widget, engine::SceneObject& body,
                                          std::shared_ptr<const engine::AnimatorController> c);

}  // namespace WidgetSupport
