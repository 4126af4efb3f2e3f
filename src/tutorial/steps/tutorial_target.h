#pragma once

#include <optional>

#include "engine/core/handle.h"
#include "engine/geometry/rect.h"
#include "engine/math/vector.h"
#include "tutorial/tutorial_ident.h"

namespace engine {
class CameraComponent;
class RectTransform;
class SceneObject;
}  // namespace engine

// How the steps find what they point at and where it is on the screen.
namespace tutorial_target {

enum class Lookup {
  Found,    // object holds the target (it may be the step's own, empty, target field)
  Null,     // a dynamic id that resolves to nothing right now
  Missing,  // a registry id without a live registration: the step stalls
};

struct Resolved {
  Lookup lookup = Lookup::Missing;
  engine::Handle<engine::SceneObject> object;
};

// None: the step's own field; the dynamic id: the controller's lookup; any other: the registry.
Resolved Resolve(TutorialIdent id, int targetIdx, int targetSubIdx,
                 const engine::Handle<engine::SceneObject>& own);

// The current play mode's world camera (the main camera of the world when the mode has none).
engine::CameraComponent* WorldCamera();
// The screen size in pixels the overlay canvases use.
engine::Vec2 ScreenSize();

// A box in viewport units (0 to 1 over the screen) and the same box in screen pixels (y up).
struct Box {
  engine::Vec2 anchorMin;
  engine::Vec2 anchorMax;
  engine::Rect pixels;
};

enum class CentreSize {
  Rect,       // the centre correction uses the rectangle's size
  SizeDelta,  // it uses the size beyond the anchor rectangle
};

// A UI target grown by factor around its centre: on an overlay canvas from its screen
// position, on a world-space canvas through the world camera. Nothing for any other canvas,
// for a world-space canvas without a camera, or a target that has no rectangle.
std::optional<Box> UiBox(const engine::SceneObject& target, float factor,
                         CentreSize centre = CentreSize::Rect);
// A world target with a box collider, grown by factor; absoluteX gives a target mirrored on x
// the same box. Nothing without a collider box or a camera.
std::optional<Box> WorldBox(const engine::SceneObject& target, float factor, bool absoluteX);
// Whether the object is a UI rectangle (and so measured by UiBox).
bool IsUi(const engine::SceneObject& target);

// Stretches a rectangle over the box: anchors at its corners, offsets zero.
void Stretch(engine::RectTransform& rect, const Box& box);
// A rectangle's screen rectangle: its size by its world scale, from its position less the
// size by its pivot.
engine::Rect RectTransformToScreenSpace(const engine::RectTransform& rect);

}  // namespace tutorial_target
