/*
 * Turns a tutorial ident into an object and that object into a box on the screen. Resolve finds
 * the object; IsUi tells the caller whether UiBox or WorldBox fits it; Stretch then lays a
 * rectangle over the resulting Box. Both measures work in screen pixels and divide by ScreenSize()
 * to get the anchors, so the two halves of a Box describe the same area. Nothing is cached, so a
 * moving target has to be measured again.
 */
#include "tutorial/steps/tutorial_target.h"

#include <cmath>
#include <variant>

#include "core/root/game_root.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/collider_component.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/flow/in_game_system.h"
#include "tutorial/tutorial_register.h"
#include "tutorial/tutorial_system.h"

namespace tutorial_target {

// The ident is tested in a fixed order: None, dynamic, registry. A default Resolved is Missing,
// which is what a lack of game root, registration or live registered target returns; a dynamic
// target that is not there gives Null instead, and callers treat the two differently.
Resolved Resolve(TutorialIdent id, int targetIdx, int targetSubIdx,
                 const engine::Handle<engine::SceneObject>& own) {
  if (id == TutorialIdent::None) {
    return {Lookup::Found, own};
  }
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return {};
  }
  TutorialSystem& tutorials = root->TutorialSystem();
  if (TutorialSystem::IsDynamaicTarget(id)) {
    engine::SceneObject* found = tutorials.GetTarget(id, targetIdx, targetSubIdx);
    return {found == nullptr ? Lookup::Null : Lookup::Found, found};
  }
  TutorialRegister* entry = tutorials.GetRegister(id);
  if (entry == nullptr || !entry->Target) {
    return {};
  }
  return {Lookup::Found, entry->Target};
}

// Falls back step by step: no game root, no current in-game mode or no camera on that mode each
// lead to the world's main camera, which callers still test for null.
engine::CameraComponent* WorldCamera() {
  if (GameRoot* root = GameRoot::Existing()) {
    if (auto* mode = root->InGameSystem().GetInGame<InGameMode>()) {
      if (engine::CameraComponent* camera = mode->MainCamera.Get()) {
        return camera;
      }
    }
  }
  return engine::World::MainCamera();
}

// Without a runtime or a UI system the design size stands in, so callers have a size to divide by.
engine::Vec2 ScreenSize() {
  engine::Runtime* runtime = engine::Runtime::Current();
  const engine::UiSystem* ui = runtime == nullptr ? nullptr : engine::UiSystem::For(*runtime);
  return ui != nullptr ? ui->ScreenSize() : engine::UiSystem::kDesignScreenSize;
}

namespace {

Box FromPixels(engine::Vec2 min, engine::Vec2 max) {
  const engine::Vec2 screen = ScreenSize();
  return {{min.x / screen.x, min.y / screen.y},
          {max.x / screen.x, max.y / screen.y},
          engine::Rect::FromMinMax(min, max)};
}

}  // namespace

bool IsUi(const engine::SceneObject& target) {
  return target.GetComponent<engine::RectTransform>() != nullptr;
}

std::optional<Box> UiBox(const engine::SceneObject& target, float factor, CentreSize centre) {
  const auto* rect = target.GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect == nullptr ? nullptr : rect->GetCanvas();
  if (canvas == nullptr) {
    return std::nullopt;
  }
  const engine::Vec2 size = rect->Size();
  const engine::Vec3 scale = target.LossyScale();
  // On an overlay canvas the position is already in pixels but marks the pivot, so it is first
  // moved to the middle. With x 200, width 100, pivot 0, scale 1 and factor 1.5, the middle is
  // 250, the half width 75 and the box runs from 175 to 325.
  if (canvas->RenderMode() == engine::CanvasRenderMode::ScreenOverlay) {
    const engine::Vec3 position = target.Position();
    const engine::Vec2 pivot = rect->Pivot();
    // The centre mode affects only this shift to the middle; the half size below always comes from
    // the full size. With a pivot of 0.5 the shift is zero and both modes agree.
    const engine::Vec2 measured = centre == CentreSize::SizeDelta ? rect->SizeDelta() : size;
    const engine::Vec2 middle{position.x + (0.5f - pivot.x) * measured.x * scale.x,
                              position.y + (0.5f - pivot.y) * measured.y * scale.y};
    const engine::Vec2 half{size.x * scale.x * factor / 2.0f, size.y * scale.y * factor / 2.0f};
    return FromPixels(middle - half, middle + half);
  }
  const engine::CameraComponent* camera = WorldCamera();
  if (camera == nullptr) {
    return std::nullopt;
  }
  const engine::Rect local = rect->Rect();
  // Here the corners are scaled in local space, about the local origin, before the world transform
  // and the camera: a local x from -50 to 50 with factor 1.5 becomes -75 to 75.
  const engine::Vec3 low = target.TransformPoint({local.x * factor, local.y * factor, 0.0f});
  const engine::Vec3 high =
      target.TransformPoint({local.XMax() * factor, local.YMax() * factor, 0.0f});
  return FromPixels(camera->WorldToScreen(low), camera->WorldToScreen(high));
}

std::optional<Box> WorldBox(const engine::SceneObject& target, float factor, bool absoluteX) {
  const auto* collider = target.GetComponent<engine::ColliderComponent>();
  // Only a box shape can be measured; a collider of another shape gives no box, just like no
  // collider.
  const auto* box =
      collider == nullptr ? nullptr : std::get_if<engine::BoxShape>(&collider->Shape());
  const engine::CameraComponent* camera = WorldCamera();
  if (box == nullptr || camera == nullptr) {
    return std::nullopt;
  }
  const engine::Vec3 position = target.Position();
  engine::Vec3 scale = target.LossyScale();
  // A negative x scale swaps the corners. At x 2 with offset 0.5, size 2 and factor 1, scale 1
  // gives 1 - the mirrored scale -1 gives 2.5 as low and 0.5 as high, against 1.5 and 3.5
  // unmirrored. Taking the absolute value yields the unmirrored pair.
  if (absoluteX) {
    scale.x = std::fabs(scale.x);
  }
  const auto corner = [&](float sign) {
    return engine::Vec3{position.x + (box->offset.x + sign * box->size.x * factor / 2.0f) * scale.x,
                        position.y + (box->offset.y + sign * box->size.y * factor / 2.0f) * scale.y,
                        position.z * scale.z};
  };
  const engine::Vec2 low = camera->WorldToScreen(corner(-1.0f));
  const engine::Vec2 high = camera->WorldToScreen(corner(1.0f));
  const engine::Vec2 screen = ScreenSize();
  // The pixel box is kept ordered (a mirrored target's anchors are not).
  return Box{{low.x / screen.x, low.y / screen.y},
             {high.x / screen.x, high.y / screen.y},
             engine::Rect::FromMinMax({std::fmin(low.x, high.x), std::fmin(low.y, high.y)},
                                      {std::fmax(low.x, high.x), std::fmax(low.y, high.y)})};
}

// Anchors are fractions of the parent, so the result covers the box on screen only when the parent
// spans the screen. The offsets are cleared because earlier ones would push the edges off the
// anchors.
void Stretch(engine::RectTransform& rect, const Box& box) {
  rect.SetAnchors(box.anchorMin, box.anchorMax);
  rect.SetOffsetMin({});
  rect.SetOffsetMax({});
}

// No camera is involved: the position is taken as pixels, as on an overlay canvas. At x 100 with
// width 40, scale 2 and pivot 0.5, the width is 80 and the left edge 60.
engine::Rect RectTransformToScreenSpace(const engine::RectTransform& rect) {
  const engine::Vec3 scale = rect.Owner().LossyScale();
  const engine::Vec2 size{rect.Size().x * scale.x, rect.Size().y * scale.y};
  const engine::Vec3 position = rect.Owner().Position();
  const engine::Vec2 pivot = rect.Pivot();
  return {position.x - size.x * pivot.x, position.y - size.y * pivot.y, size.x, size.y};
}

}  // namespace tutorial_target
