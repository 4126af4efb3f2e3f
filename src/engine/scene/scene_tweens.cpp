/*
 * Starts tweens that move, scale or fade something in a scene, using the tween manager of that
 * thing's runtime. Each function passes a getter and a setter that reach the thing through a
 * handle, then ties the tween's life to that handle, so the callbacks do not depend on the
 * caller's reference staying valid.
 */
#include "engine/scene/scene_tweens.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/scene/world_drawable.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

// The handle is captured by value, so the returned test can outlive the caller's handle and turns
// false once the thing is gone.
template <class T>
std::function<bool()> AliveWhile(const Handle<T>& handle) {
  return [handle] { return !handle.Expired(); };
}

}  // namespace

Vec3Tween& DoMove(SceneObject& object, Vec3 target, float duration) {
  const Handle<SceneObject> handle = object.GetHandle();
  Vec3Tween& tween =
      object.GetRuntime().GetTweens().To([handle] { return handle ? handle->Position() : Vec3{}; },
                                         [handle](Vec3 value) {
                                           if (handle) {
                                             handle->SetPosition(value);
                                           }
                                         },
                                         target, duration);
  tween.SetOwner(AliveWhile(handle)).SetTarget(&object);
  return tween;
}

Vec3Tween& DoScale(SceneObject& object, Vec3 target, float duration) {
  const Handle<SceneObject> handle = object.GetHandle();
  Vec3Tween& tween = object.GetRuntime().GetTweens().To(
      [handle] {
        return handle ? handle->LocalScale() : Vec3{1.0f, 1.0f, 1.0f};
      },
      [handle](Vec3 value) {
        if (handle) {
          handle->SetLocalScale(value);
        }
      },
      target, duration);
  tween.SetOwner(AliveWhile(handle)).SetTarget(&object);
  return tween;
}

// SetAlpha clamps to 0..1, so a fade aimed at 1.5 stays fully opaque from the moment its value
// passes 1.
FloatTween& DoFade(WorldDrawable& drawable, float alpha, float duration) {
  const Handle<WorldDrawable> handle(&drawable);
  FloatTween& tween =
      drawable.GetRuntime().GetTweens().To([handle] { return handle ? handle->Alpha() : 0.0f; },
                                           [handle](float value) {
                                             if (handle) {
                                               handle->SetAlpha(value);
                                             }
                                           },
                                           alpha, duration);
  tween.SetOwner(AliveWhile(handle)).SetTarget(&drawable);
  return tween;
}

}  // namespace engine
