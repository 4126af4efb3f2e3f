/*
 * Runs the tutorial steps that wait for the player's tap, and hands that tap to the real target.
 * One step moves the target in front of the dim and polls a checker until the player has finished
 * with it. Another measures a box around the target, waits for a tap in it, ends, and then uses
 * PassTapTo, since the covers keep the tap from reaching the target directly. The last goes on
 * after a tap anywhere or inside one area. In each, StartEntity sets a flag that Update needs
 * before it reacts.
 */
#include "tutorial/steps/tutorial_click_steps.h"

#include <optional>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/pointer_event.h"
#include "engine/render/color.h"
#include "engine/scene/collider_component.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/toggle.h"
#include "restaurant/view/components/in_world_components.h"
#include "tutorial/steps/tutorial_target.h"
#include "tutorial/tutorial_map.h"
#include "ui/framework/components/button_pressed.h"

namespace {

// The dim while the target stands in front of it, and after (nearly clear, still catching taps).
constexpr float kFrontDimAlpha = 150.0f / 255.0f;
constexpr float kClearedDimAlpha = 1.0f / 255.0f;

void SetShown(engine::SceneObject* object, bool shown) {
  // Compares the object's own switch, not whether its parents are active, and skips the call when
  // nothing would change.
  if (object != nullptr && object->ActiveSelf() != shown) {
    object->SetActive(shown);
  }
}

// The pointer position in a rectangle's own space, without a camera (an overlay rectangle).
engine::Vec2 ToLocal(const engine::RectTransform& rect, engine::Vec2 screen) {
  const engine::Vec3 local = rect.Owner().InverseTransformPoint({screen.x, screen.y, 0.0f});
  return local.XY();
}

}  // namespace

// Tries the ways a target can hear a tap, in order, and stops at the first that fits, so an object
// with both a button and a collider gets one tap, not two. Keep the returns when adding a kind.
void PassTapTo(engine::SceneObject& target) {
  if (auto* button = target.GetComponent<engine::Button>()) {
    button->OnClick().Invoke();
    return;
  }
  if (auto* toggle = target.GetComponent<engine::Toggle>()) {
    engine::PointerEventData event;
    toggle->OnPointerClick(event);
    return;
  }
  // A floor object (a machine line, a tip jar) hears taps through its tap relay, which may sit
  // on a child of the registered object.
  if (RelayGuidedTap(target)) {
    return;
  }
  // A floor object with a bare collider: its own callback is the player's tap.
  if (auto* collider = target.GetComponent<engine::ColliderComponent>()) {
    if (engine::World* world = engine::World::Current()) {
      if (const engine::ColliderDesc* desc = world->Colliders().Find(collider->Id());
          desc != nullptr && desc->onClick) {
        desc->onClick(desc->tag, desc->position);
      }
    }
    // Returns even when no callback was found: an object with a collider never falls through to
    // ButtonPressed.
    return;
  }
  if (auto* pressed = target.GetComponent<ButtonPressed>()) {
    pressed->OnRelease();
  }
}

// ---- TutorialEnityForceFrontUI ----

void TutorialEnityForceFrontUI::StartEntity() {
  TutorialEntity::StartEntity();
  if (engine::Image* image = dim.Get()) {
    image->SetColor({0.0f, 0.0f, 0.0f, kFrontDimAlpha});
  }
  const tutorial_target::Resolved found =
      tutorial_target::Resolve(id, targetIdx, targetSubIdx, target);
  // Leaves started_ unset, so Update stays idle for this step.
  if (found.lookup == tutorial_target::Lookup::Missing) {
    return;
  }
  target = found.object;
  if (engine::SceneObject* object = target.Get()) {
    // The old parent must be noted before SetParent, because afterwards Parent() is this step's
    // own object and the way back would be lost.
    originParent = object->Parent() == nullptr ? nullptr : object->Parent()->GetHandle();
    object->SetParent(&Owner(), true);
    checker = object->GetComponent<TutorialFinishChecker>();
  }
  started_ = true;
}

void TutorialEnityForceFrontUI::Update(float) {
  if (!started_ || Complete) {
    return;
  }
  TutorialFinishChecker* check = checker.Get();
  if (check == nullptr || !check->IsFinish()) {
    return;
  }
  // The target goes home before Done(), so whatever follows the step finds it under its usual
  // parent.
  Abandon();
  if (engine::Image* image = dim.Get()) {
    image->SetColor({0.0f, 0.0f, 0.0f, kClearedDimAlpha});
  }
  Done();
}

void TutorialEnityForceFrontUI::Abandon() {
  engine::SceneObject* object = target.Get();
  engine::SceneObject* parent = originParent.Get();
  // Moves the target only while it still hangs under this step. A second call, or one after
  // something else has moved it, changes nothing.
  if (object != nullptr && parent != nullptr && object->Parent() == &Owner()) {
    object->SetParent(parent, true);
  }
}

// ---- TutorialEntityClickWait ----

void TutorialEntityClickWait::StartEntity() {
  TutorialEntity::StartEntity();
  engine::SceneObject* hole = maskTrans ? &maskTrans->Owner() : nullptr;
  // Hidden until the new box is known, so that the hole does not show at an earlier place while
  // the target is looked up.
  SetShown(hole, false);
  const tutorial_target::Resolved found =
      tutorial_target::Resolve(id, targetIdx, targetSubIdx, target);
  if (found.lookup == tutorial_target::Lookup::Missing) {
    return;
  }
  target = found.object;
  engine::SceneObject* object = target.Get();
  if (object == nullptr) {
    // No target (a dynamic one not there): a tap in the stored box still ends the step.
    armed_ = true;
    return;
  }
  SetShown(object, true);
  engine::RectTransform* marker =
      clickobj ? clickobj->GetComponent<engine::RectTransform>() : nullptr;
  std::optional<tutorial_target::Box> box;
  if (tutorial_target::IsUi(*object)) {
    if (marker == nullptr) {
      return;
    }
    box = tutorial_target::UiBox(*object, paddingValue);
    if (!box) {
      // No canvas the box can be measured on: the stored tap box stays, the marker folds up.
      marker->SetAnchors({}, {});
      if (mask && maskTrans) {
        maskTrans->SetAnchors({}, {});
      }
      return;
    }
    ClickAble = box->pixels;
    tutorial_target::Stretch(*marker, *box);
  } else {
    // A world target is measured on screen. If there is a marker, the tap box is read back from it
    // after stretching, so the area that reacts is the one the player sees marked.
    box = tutorial_target::WorldBox(*object, paddingValue, true);
    if (!box) {
      return;
    }
    if (marker != nullptr) {
      tutorial_target::Stretch(*marker, *box);
      ClickAble = tutorial_target::RectTransformToScreenSpace(*marker);
    } else {
      ClickAble = box->pixels;
    }
  }
  if (mask && maskTrans) {
    SetShown(hole, true);
    tutorial_target::Stretch(*maskTrans, *box);
  }
  // Set last: Update ignores taps until the box, the marker and the hole are in place.
  armed_ = true;
}

void TutorialEntityClickWait::Update(float) {
  if (!armed_ || Complete) {
    return;
  }
  // Press and release usually come in different frames, so the press is remembered. A finger
  // already down when the step was armed does not count on release, as its press was not seen
  // here. Only the release point is tested: a press outside the box that slides in and lifts there
  // is accepted.
  if (engine::Input::PrimaryPressed()) {
    isClicked = true;
  }
  if (!isClicked || !engine::Input::PrimaryReleased()) {
    return;
  }
  engine::Vec2 point = engine::Input::PointerPosition();
  // ClickAble is then in this object's own space instead of screen pixels, so the point is
  // converted to match.
  if (checkUI) {
    if (const auto* own = GetComponent<engine::RectTransform>()) {
      point = ToLocal(*own, point);
    }
  }
  if (ClickAble.ContainsWithEdges(point)) {
    Click();
  }
}

void TutorialEntityClickWait::Click() {
  if (Complete) {
    return;
  }
  if (maskTrans) {
    SetShown(&maskTrans->Owner(), false);
  }
  // Done() comes before the tap is passed on, so the target's handler runs with this step already
  // ended. The target is fetched afterwards, which covers the case that ending the step removed
  // it.
  Done();
  if (engine::SceneObject* object = target.Get()) {
    PassTapTo(*object);
  }
}

// ---- TutorialEntityClickAny ----

void TutorialEntityClickAny::StartEntity() {
  TutorialEntity::StartEntity();
  started_ = true;
}

void TutorialEntityClickAny::Update(float) {
  // Unlike the click wait step, this one keeps no press: lifting a finger that went down before
  // the step began is enough.
  if (!started_ || Complete || !engine::Input::PrimaryReleased()) {
    return;
  }
  // Without an area a release anywhere ends the step. With one, the point is brought into the
  // area's space first, because Rect() is given in it.
  if (const engine::RectTransform* area = ClickAble.Get()) {
    const engine::Vec2 local = ToLocal(*area, engine::Input::PointerPosition());
    if (!area->Rect().ContainsWithEdges(local)) {
      return;
    }
  }
  Done();
}
