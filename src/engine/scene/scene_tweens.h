#pragma once

#include "engine/math/vector.h"
#include "engine/tween/value_tween.h"

namespace engine {

class SceneObject;
class WorldDrawable;

// Tweens of scene objects, made on the object's runtime. Each dies with what it changes (its
// owner is that object or drawable) and carries it as its target, so KillByTarget(&object)
// or KillByTarget(&drawable) stops it.

// To a world position.
Vec3Tween& DoMove(SceneObject& object, Vec3 target, float duration);
// To a local scale.
Vec3Tween& DoScale(SceneObject& object, Vec3 target, float duration);
// The drawable's alpha (0..1) to a value.
FloatTween& DoFade(WorldDrawable& drawable, float alpha, float duration);

}  // namespace engine
