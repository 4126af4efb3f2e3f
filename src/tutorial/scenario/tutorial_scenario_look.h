#pragma once

#include <string_view>

#include "engine/core/handle.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

// The shared pieces every scenario's steps show and point with, built under the scenario's
// root in the game's look. Steps name them in their fields and active lists.
struct ScenarioParts {
  // A transparent cover that keeps taps from the game while a step waits for its own.
  engine::Handle<engine::SceneObject> guard;
  // The whole screen dimmed (for speech and for a target brought in front).
  engine::Handle<engine::Image> dim;
  // The dim with a hole: the hole's rectangle is placed over the target, the dim around it.
  engine::Handle<engine::RectTransform> mask;
  // The tap marker stretched over the target: a frame and a pointing paw.
  engine::Handle<engine::RectTransform> pointer;
  // The speech box with the host cat, and its typed text.
  engine::Handle<engine::SceneObject> speech;
  engine::Handle<engine::Text> speechText;
  // A marker moved over a world object.
  engine::Handle<engine::SceneObject> marker;
  // A lock over the screen a step can lift.
  engine::Handle<engine::SceneObject> lock;
  engine::Handle<engine::Button> skip;
  // Where the step objects go: above the dims, under the speech box and the pointer.
  engine::Handle<engine::SceneObject> steps;

  // A part by the name the scenario files use ("Guard", "Dim", "Mask", "Pointer", "Speech",
  // "SpeechText", "Marker", "Lock", "SkipBtn"); null for another name.
  engine::SceneObject* Find(std::string_view name) const;
};

// The dim with a hole, hidden, as a child of parent: the returned rectangle is the hole, the
// dim covers the screen around it and takes every tap, inside the hole too.
engine::RectTransform& BuildHoleMask(engine::SceneObject& parent);

// Builds the parts, every one hidden, on a root that fills the screen and draws above the
// game's screens.
ScenarioParts BuildScenarioParts(engine::SceneObject& root);
