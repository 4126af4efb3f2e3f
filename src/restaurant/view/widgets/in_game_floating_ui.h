#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "ui/framework/ui_base.h"

namespace engine {
class AnimatorComponent;
class SceneObject;
}  // namespace engine

// Base of every small widget over the restaurant floor (machine panels, order bubbles,
// progress bars, value pop-ups). It stands at the floor object it belongs to and plays the
// widget's "Show" and "Hide" states; the end of "Hide" switches the widget off.
class InGameFloatingUI : public engine::Component, public Varnholt::IFloatingUI {
 public:
  // Anchors the widget and moves it there at once.
  void Init(engine::Handle<engine::SceneObject> parent) override;
  // Moves the widget to its anchor again; owners call it after the anchor moved.
  virtual void UpdatePos();
  virtual void Show();
  void Hide() override;

  // Widgets are laid out in pixels of a floor shown this large (a world unit, one cell, this many
  // pixels wide), and grow and shrink with the world from there, so a label keeps its size beside
  // its cat whatever the zoom.
  static constexpr float kReferencePixelsPerUnit = 52.0f;
  // The scale on the world canvas that gives a widget that size in the world (1 without a world
  // canvas).
  static float WorldScale(const engine::SceneObject& parent);

  engine::Handle<engine::AnimatorComponent> Ani;
  bool TrackingPos = false;
  engine::Handle<engine::SceneObject> FollowTrans;
  bool isHide = false;
  // Runs once when the anchor goes away while the widget follows it: the widget is already
  // off then, and its owner takes it back for the next actor.
  std::function<void(InGameFloatingUI&)> OnFollowLost;

 protected:
  // Subclasses that override it call it first.
  void Update(float deltaTime) override;

 private:
  // An anchor was given, so its loss means the actor is gone.
  bool anchored_ = false;
};
