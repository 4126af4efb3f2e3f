/*
 * A late update tests the target collider's world box against the central part of the camera's
 * view, then either hides the arrow or shows, turns and places it. The box comes from WorldBounds
 * and the place from ClampToBounds, whose limits SetBounds derives from the page size measured at
 * the end of the frame of activation. A tap runs GotoNavi, which moves the camera. The arrow
 * follows targetCollider but the tap follows targetTrans, so both handles have to be set for the
 * same object.
 */
#include "ui/hud/page_navigator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/routine/awaitables.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/collider_component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/world/pan_zoom_camera.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/flow/in_game_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/screen_builder.h"

namespace {

// Past the centre the arrow may go this far towards each side of the page.
constexpr float kSideReach = 0.3f;
constexpr float kTopReach = 0.2f;
constexpr float kBottomReach = 0.3f;
// The arrow's drawing points down; a quarter turn less than the target's direction.
constexpr float kArrowTurn = 270.0f;

// Null while there is no game root or the current-mode handle is empty, so callers check the
// result before using it.
InGameMode* CurrentMode() {
  GameRoot* root = GameRoot::Instance();
  return root != nullptr ? root->InGameSystem().CurInGame.Get() : nullptr;
}

}  // namespace

// When x overshoots, the whole point is scaled, so y shrinks by the same ratio and the direction
// from the centre is kept; y is then cut on its own. With x within ±216 and y from -384 to 256,
// (432, 400) is halved to (216, 200), while (432, 800) becomes (216, 400) and ends at (216, 256).
// Each minimum must not exceed its maximum, as std::clamp requires.
engine::Vec2 PageNavigator::ClampToBounds(engine::Vec2 p, float minX, float minY, float maxX,
                                          float maxY) {
  // The sign tests also keep p.x = 0 out of the division.
  if (p.x < 0.0f && p.x < minX) {
    p = p * std::clamp(minX / p.x, 0.0f, 1.0f);
  } else if (p.x > 0.0f && p.x > maxX) {
    p = p * std::clamp(maxX / p.x, 0.0f, 1.0f);
  }
  return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY)};
}

engine::Rect PageNavigator::WorldBounds(const engine::ColliderComponent& collider) {
  const engine::SceneObject& owner = collider.Owner();
  const engine::Vec3 at = owner.Position();
  const engine::Vec3 scale = owner.LossyScale();
  engine::Vec2 center{at.x, at.y};
  // Stays zero for a shape that is neither box nor circle, so the result is then a single point at
  // the owner's position.
  engine::Vec2 size{};
  if (const auto* box = std::get_if<engine::BoxShape>(&collider.Shape())) {
    center = center + engine::Vec2{box->offset.x * scale.x, box->offset.y * scale.y};
    // A mirrored object has a negative scale; the absolute value keeps the width and height
    // positive.
    size = {std::abs(box->size.x * scale.x), std::abs(box->size.y * scale.y)};
  } else if (const auto* circle = std::get_if<engine::CircleShape>(&collider.Shape())) {
    // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at scale
    // (2, -3) gives 1.5, a box of 3 by 3.
    const float radius = circle->radius * std::max(std::abs(scale.x), std::abs(scale.y));
    center = center + engine::Vec2{circle->offset.x * scale.x, circle->offset.y * scale.y};
    size = {2.0f * radius, 2.0f * radius};
  }
  return {center.x - size.x / 2.0f, center.y - size.y / 2.0f, size.x, size.y};
}

void PageNavigator::OnCreate() {
  UIBase::OnCreate();
  if (engine::Button* button = naviBtn.Get()) {
    button->OnClick().AddListener([this] { GotoNavi(); });
  }
}

void PageNavigator::OnActivate() {
  UIBase::OnActivate();
  // Started on each activation, so the bounds follow the page's size whenever it comes up again.
  StartRoutine(MeasureAtEndOfFrame());
}

engine::Routine PageNavigator::MeasureAtEndOfFrame() {
  // The page's rectangle is laid out by the end of the frame it came up in.
  co_await engine::EndOfFrame();
  if (const auto* rect = Owner().GetComponent<engine::RectTransform>()) {
    const engine::Vec2 size = rect->Size();
    SetBounds(size.x, size.y);
  }
  // The page starts out hidden; a later LateUpdate shows the arrow again if the target is outside
  // the view.
  Varnholt::Utility::SetActiveCheck(naviRoot, false);
}

// The bounds are offsets from the page's centre. A page of 720 x 1280 gives x from -216 to 216 and
// y from -384 to 256, so the arrow keeps further from the top than from the bottom.
void PageNavigator::SetBounds(float width, float height) {
  boundsMinX = -kSideReach * width;
  boundsMinY = -kBottomReach * height;
  boundsMaxX = kSideReach * width;
  boundsMaxY = kTopReach * height;
}

void PageNavigator::LateUpdate(float deltaTime) {
  // Not the base step: the base marks the class as having no late work.
  static_cast<void>(deltaTime);
  const engine::ColliderComponent* collider = targetCollider.Get();
  InGameMode* mode = CurrentMode();
  if (collider == nullptr || mode == nullptr) {
    return;
  }
  GameRoot* root = GameRoot::Instance();
  if (root != nullptr && root->TutorialSystem().IsActive("")) {
    // An active tutorial hides the arrow before the view test, so the two do not compete for the
    // screen.
    Varnholt::Utility::SetActiveCheck(naviRoot, false);
    return;
  }
  const engine::CameraComponent* camera = mode->MainCamera.Get();
  if (camera == nullptr) {
    return;
  }
  const engine::OrthoCamera& view = camera->Camera();
  const bool outside = !view.IsVisible(WorldBounds(*collider), kCentralView);
  Varnholt::Utility::SetActiveCheck(naviRoot, outside);
  if (!outside) {
    return;
  }
  const engine::Vec3 target = collider->Owner().Position();
  const engine::Vec3 eye = view.Position();
  const float angle =
      std::atan2(target.y - eye.y, target.x - eye.x) * 180.0f / std::numbers::pi_v<float>;
  // Only the background turns. The icon is its sibling under naviRoot and stays upright.
  if (engine::Image* arrow = bg.Get()) {
    arrow->Owner().SetLocalRotation(angle + kArrowTurn);
  }
  const engine::Canvas* canvas = root != nullptr ? root->GetMainCanvasTR() : nullptr;
  const auto* canvasRect =
      canvas != nullptr ? canvas->Owner().GetComponent<engine::RectTransform>() : nullptr;
  engine::SceneObject* arrowRoot = naviRoot.Get();
  if (canvasRect == nullptr || arrowRoot == nullptr) {
    return;
  }
  // The target is converted from world to canvas space first, because the bounds are in interface
  // units and not in world units.
  const engine::Vec2 p = ClampToBounds(Varnholt::Utility::worldToLocalUISpace(*canvasRect, target),
                                       boundsMinX, boundsMinY, boundsMaxX, boundsMaxY);
  arrowRoot->SetLocalPosition({p.x, p.y, 0.0f});
}

void PageNavigator::GotoNavi() {
  InGameMode* mode = CurrentMode();
  const engine::SceneObject* target = targetTrans.Get();
  engine::CameraComponent* camera = mode != nullptr ? mode->MainCamera.Get() : nullptr;
  engine::PanZoomCamera* control = camera != nullptr ? camera->PanZoom() : nullptr;
  if (target == nullptr || control == nullptr) {
    return;
  }
  const engine::Vec3 at = target->Position();
  // Jumps to the target at the control's zoomed-out size, whatever the zoom was before the tap.
  control->FocusImmediately({at.x, at.y}, control->ZoomOutSize());
}

void PageNavigator::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PageNavigator>(
      assets, Varnholt::UIBaseType::Page, [](Varnholt::ScreenBuilder& b, PageNavigator& page) {
        engine::SceneObject& arrow =
            b.Node(b.Root(), "NaviRoot", Varnholt::RectSpec::Centered({110.0f, 110.0f}));
        page.naviRoot = arrow.GetHandle();
        engine::SceneObject& back = b.Node(arrow, "Bg");
        auto& bgImage = back.AddComponent<engine::Image>();
        bgImage.SetSprite("Common", "HUD_Navi_Arrow");
        page.bg = &bgImage;
        engine::SceneObject& mark =
            b.Node(arrow, "Icon", Varnholt::RectSpec::Centered({56.0f, 56.0f}));
        auto& markImage = mark.AddComponent<engine::Image>();
        markImage.SetSprite("Common", "HUD_Btn_Navi");
        // The mark ignores raycasts, so it does not take the tap meant for the button on the
        // arrow's root.
        markImage.SetRaycastTarget(false);
        page.icon = &markImage;
        page.naviBtn = &arrow.AddComponent<engine::Button>();
        // Inactive from the start, so that no arrow shows before a target has been tested.
        arrow.SetActive(false);
      });
}
