#pragma once

#include "engine/core/handle.h"
#include "engine/geometry/rect.h"
#include "engine/math/vector.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class ColliderComponent;
class Image;
class SceneObject;
}  // namespace engine

// An arrow at the screen edge pointing at one object of the floor while that object is outside
// the central 70 % of the camera's view; a tap on it moves the camera there. Nothing in the game
// hands it a target yet, so it stays hidden.
class PageNavigator : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageNavigator"};
  // The part of the view the target must leave before the arrow shows.
  static constexpr float kCentralView = 0.7f;

  engine::Handle<engine::Button> naviBtn;
  engine::Handle<engine::SceneObject> naviRoot;
  engine::Handle<engine::Image> bg;
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::ColliderComponent> targetCollider;
  engine::Handle<engine::SceneObject> targetTrans;
  float boundsMinX = 0.0f;
  float boundsMinY = 0.0f;
  float boundsMaxX = 0.0f;
  float boundsMaxY = 0.0f;

  // The arrow's place for a target at p (the main canvas's local space): on the line from the
  // centre towards it, held inside the bounds.
  static engine::Vec2 ClampToBounds(engine::Vec2 p, float minX, float minY, float maxX, float maxY);
  // The target's world box from its collider's shape, position and scale.
  static engine::Rect WorldBounds(const engine::ColliderComponent& collider);

  // Sets the bounds from the page's size: x within ±0.3 w, y between −0.3 h and +0.2 h.
  void SetBounds(float width, float height);
  void GotoNavi();
  void Change() {}

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void LateUpdate(float deltaTime) override;

 private:
  engine::Routine MeasureAtEndOfFrame();
};
