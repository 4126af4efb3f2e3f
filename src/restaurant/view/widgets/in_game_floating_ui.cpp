/*
 * Places a widget at its anchor object, keeps its size constant in world units and runs its "Show"
 * and "Hide" animations. Init sets anchor, scale and position; Update then watches the anchor and
 * switches the widget off when it is gone. The isHide flag is shared with the subclasses and makes
 * a repeated Hide do nothing.
 */
#include "restaurant/view/widgets/in_game_floating_ui.h"

#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"

namespace {
constexpr const char* kShowState = "Show";
constexpr const char* kHideState = "Hide";
}  // namespace

float InGameFloatingUI::WorldScale(const engine::SceneObject& parent) {
  const float canvasScale = parent.LossyScale().x;
  // Guards the division below against a collapsed or mirrored canvas.
  if (canvasScale <= 0.0f) {
    return 1.0f;
  }
  // Multiplied by the canvas scale this gives 1/52, so 52 layout pixels span one world unit. A
  // canvas scale of 0.01 yields about 1.92.
  return 1.0f / kReferencePixelsPerUnit / canvasScale;
}

void InGameFloatingUI::Init(engine::Handle<engine::SceneObject> parent) {
  FollowTrans = parent;
  anchored_ = parent.Get() != nullptr;
  // The scale comes from the widget's own container, not from the object it follows.
  if (engine::SceneObject* container = Owner().Parent()) {
    const float scale = WorldScale(*container);
    Owner().SetLocalScale({scale, scale, 1.0f});
  }
  if (engine::SceneObject* anchor = FollowTrans.Get()) {
    Owner().SetPosition(anchor->Position());
  }
}

void InGameFloatingUI::UpdatePos() {
  if (engine::SceneObject* anchor = FollowTrans.Get()) {
    Owner().SetPosition(anchor->Position());
  }
}

void InGameFloatingUI::Update(float deltaTime) {
  static_cast<void>(deltaTime);
  engine::SceneObject* anchor = FollowTrans.Get();
  if (anchor == nullptr) {
    if (anchored_) {
      // The actor went: a widget left standing would float over an empty floor for ever.
      anchored_ = false;
      FollowTrans = {};
      isHide = true;
      Owner().SetActive(false);
      // Called last, with the widget off and the old anchor dropped, so the callback may call Init
      // again without its work being overwritten here.
      if (OnFollowLost) {
        OnFollowLost(*this);
      }
    }
    return;
  }
  if (TrackingPos) {
    Owner().SetPosition(anchor->Position());
  }
}

void InGameFloatingUI::Show() {
  isHide = false;
  engine::AnimatorComponent* ani = Ani.Get();
  // Leaving a running "Hide" would end in the switch-off, so a show that interrupts it starts
  // from the rest pose instead: the widget stays visible.
  if (ani != nullptr && ani->CurrentStateName() == kHideState) {
    ani->Rebind();
  }
  if (!Owner().ActiveSelf()) {
    Owner().SetActive(true);
  }
  if (ani != nullptr) {
    // Starting at time 0 means a second Show replays the animation from its beginning.
    ani->Play(kShowState, 0, 0.0f);
  }
}

void InGameFloatingUI::Hide() {
  if (isHide) {
    return;
  }
  isHide = true;
  engine::AnimatorComponent* ani = Ani.Get();
  if (ani != nullptr) {
    ani->Rebind();
  }
  // An animation cannot play out on an object in an inactive hierarchy, so without one the widget
  // is switched off directly.
  if (ani != nullptr && Owner().ActiveInHierarchy() && ani->HasState(kHideState)) {
    ani->Play(kHideState, -1, 0.0f);
  } else if (Owner().ActiveSelf()) {
    Owner().SetActive(false);
  }
}
