/*
 * Runs the tutorial steps that point the player at something: a hole over a target, typed speech,
 * animator and visibility changes, a marker and camera moves. The steps that look up a target go
 * through tutorial_target::Resolve or the tutorial registry; the two focus steps then measure it
 * as a UI or a world box and stretch the hole over that box. A step ends only when Done() runs, so
 * an early return without it leaves the step open. Work that outlasts StartEntity, such as tweens
 * and camera callbacks, holds a handle to the step and checks it before use.
 */
#include "tutorial/steps/tutorial_focus_steps.h"

#include <memory>
#include <optional>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/routine/awaitables.h"
#include "engine/scene/animator_component.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/text.h"
#include "engine/world/pan_zoom_camera.h"
#include "tutorial/steps/tutorial_target.h"
#include "tutorial/tutorial_register.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/localize_string.h"

namespace {

using tutorial_target::Lookup;

// Accepts null, so callers can pass an empty handle's pointer. SetActive is skipped when the
// object's own flag already matches, so repeated calls, as from the zoom tween, do not switch it
// again.
void SetShown(engine::SceneObject* object, bool shown) {
  if (object != nullptr && object->ActiveSelf() != shown) {
    object->SetActive(shown);
  }
}

engine::SceneObject* HoleOf(const engine::Handle<engine::RectTransform>& rect) {
  return rect ? &rect->Owner() : nullptr;
}

}  // namespace

// ---- TutorialEntityFocus ----

void TutorialEntityFocus::StartEntity() {
  TutorialEntity::StartEntity();
  // With no ident there is nothing to point at: the hole left by an earlier focus step is hidden
  // and the scenario goes on.
  if (id == TutorialIdent::None) {
    SetShown(HoleOf(maskTrans), false);
    Done();
    return;
  }
  const tutorial_target::Resolved found = tutorial_target::Resolve(id, targetIdx, targetSubIdx, {});
  // Missing and Null part here: an ident without a live registration holds the step open, while a
  // dynamic target that is absent right now ends it below with the hole untouched.
  if (found.lookup == Lookup::Missing) {
    return;
  }
  engine::SceneObject* object = found.object.Get();
  if (object == nullptr) {
    Done();
    return;
  }
  SetShown(object, true);
  // The target is switched on before it is measured. For UI targets the centre correction uses
  // SizeDelta, which differs from the default measure only when the pivot is off centre.
  const std::optional<tutorial_target::Box> box =
      tutorial_target::IsUi(*object)
          ? tutorial_target::UiBox(*object, paddingValue, tutorial_target::CentreSize::SizeDelta)
          : tutorial_target::WorldBox(*object, paddingValue, false);
  if (engine::RectTransform* hole = maskTrans.Get()) {
    SetShown(&hole->Owner(), true);
    if (box) {
      // Without a box, a UI target gets a hole with both anchors at zero, while a world target
      // leaves the hole's rectangle as it was; the hole is shown in either case.
      tutorial_target::Stretch(*hole, *box);
    } else if (tutorial_target::IsUi(*object)) {
      hole->SetAnchors({}, {});
    }
  }
  Done();
}

// ---- TutorialEntityFocusZoom ----

void TutorialEntityFocusZoom::StartEntity() {
  TutorialEntity::StartEntity();
  // The outcomes are the reverse of TutorialEntityFocus: here Missing hides the hole and ends the
  // step, and Null keeps it open. A None ident also resolves as Found with an empty object, so it
  // has to be tested by itself.
  const tutorial_target::Resolved found = tutorial_target::Resolve(id, targetIdx, -1, {});
  if (id == TutorialIdent::None || found.lookup == Lookup::Missing) {
    SetShown(HoleOf(maskTrans), false);
    Done();
    return;
  }
  if (found.lookup == Lookup::Null) {
    return;
  }
  target_ = found.object;
  SetShown(target_.Get(), true);
  // Puts the hole at its widest at once, so it does not show at an old place before the first
  // tween update.
  PlaceHole(zoomOutSize);
  engine::Handle<TutorialEntityFocusZoom> self(this);
  // The getter and the setter need one common current value that outlives this call, hence the
  // shared float. With the defaults it runs from 3.0 to 1.6 in 0.6 unscaled seconds, so a paused
  // time scale does not stop it.
  auto zoomed = std::make_shared<float>(zoomOutSize);
  GetRuntime()
      .GetTweens()
      .To([zoomed] { return *zoomed; },
          [self, zoomed](float value) {
            *zoomed = value;
            if (TutorialEntityFocusZoom* step = self.Get()) {
              step->PlaceHole(value);
            }
          },
          zoomInSize, kZoomSeconds)
      .SetEase(zoomEaseType)
      .SetTimeMode(engine::TimeMode::Unscaled)
      .SetOwner([self] { return self.Get() != nullptr; })
      .OnComplete([self, end = zoomInSize] {
        // Places the hole at the exact end size, then starts the hold time. The end size was
        // copied when the tween was made, so a later change to zoomInSize does not alter it.
        if (TutorialEntityFocusZoom* step = self.Get()) {
          step->PlaceHole(end);
          static_cast<void>(step->StartRoutine(step->WaitThenDone()));
        }
      });
}

// Holds the closed hole for zoomedTime real seconds; zero or less skips the wait.
engine::Routine TutorialEntityFocusZoom::WaitThenDone() {
  if (zoomedTime > 0.0f) {
    co_await engine::WaitSecondsRealtime(zoomedTime);
  }
  Done();
}

// Measures the target anew on each call, so the hole follows a target that moves during the zoom.
// If the target, the hole or the box is absent, nothing changes and the hole is not shown either.
void TutorialEntityFocusZoom::PlaceHole(float zoom) {
  engine::SceneObject* object = target_.Get();
  engine::RectTransform* hole = maskTrans.Get();
  if (object == nullptr || hole == nullptr) {
    return;
  }
  const std::optional<tutorial_target::Box> box =
      tutorial_target::IsUi(*object) ? tutorial_target::UiBox(*object, zoom)
                                     : tutorial_target::WorldBox(*object, zoom, false);
  if (!box) {
    return;
  }
  SetShown(&hole->Owner(), true);
  tutorial_target::Stretch(*hole, *box);
}

// ---- TutorialEntityConversation ----

void TutorialEntityConversation::StartEntity() {
  TutorialEntity::StartEntity();
  contextOriginal = UiTables::Text(npcTextKey);
  started_ = true;
  engine::Text* label = context.Get();
  // With no label there is nothing to type, so the step counts as fully printed and the next
  // release ends it.
  if (label == nullptr) {
    isNext = true;
    return;
  }
  label->SetText("");
  // size() counts bytes, so a 40-byte text types for 2 seconds.
  const float seconds = static_cast<float>(contextOriginal.size()) * kSecondsPerCharacter;
  engine::Handle<TutorialEntityConversation> self(this);
  GetRuntime()
      .GetTweens()
      .TypeText(
          [text = context](const std::string& shown) {
            if (engine::Text* live = text.Get()) {
              live->SetText(shown);
            }
          },
          contextOriginal, seconds, true)
      .SetId(kTweenId)
      .SetTimeMode(engine::TimeMode::Unscaled)
      .SetOwner([self] { return self.Get() != nullptr; })
      .OnComplete([self] {
        // From here on a release ends the step instead of completing the text.
        if (TutorialEntityConversation* step = self.Get()) {
          step->isNext = true;
        }
      });
}

// isNext decides what a release does: false prints the rest of the text, true ends the step. A
// release before StartEntity or after completion is ignored.
void TutorialEntityConversation::Update(float) {
  if (!started_ || Complete || !engine::Input::PrimaryReleased()) {
    return;
  }
  if (!isNext) {
    TextAllPrint();
    return;
  }
  isNext = false;
  Done();
}

void TutorialEntityConversation::TextAllPrint() {
  // The tween must go first, or its next update would overwrite the full text with a partial one.
  // isNext is set below by hand, so the step does not depend on a killed tween reporting
  // completion.
  GetRuntime().GetTweens().KillById(kTweenId);
  if (engine::Text* label = context.Get()) {
    label->SetText(contextOriginal);
  }
  isNext = true;
}

// ---- TutorialEntityAni, ObjActive, LockFree ----

void TutorialEntityAni::StartEntity() {
  TutorialEntity::StartEntity();
  // The step's own target field is used only when id is None. Missing holds the step; an absent
  // object or one without an animator just skips the animation and ends it.
  const tutorial_target::Resolved found =
      tutorial_target::Resolve(id, targetIdx, targetSubIdx, target);
  if (found.lookup == Lookup::Missing) {
    return;
  }
  if (engine::SceneObject* object = found.object.Get()) {
    if (auto* animator = object->GetComponent<engine::AnimatorComponent>()) {
      animator->Play(aniName);
    }
  }
  Done();
}

void TutorialEntityObjActive::StartEntity() {
  TutorialEntity::StartEntity();
  const tutorial_target::Resolved found =
      tutorial_target::Resolve(id, targetIdx, targetSubIdx, target);
  if (found.lookup == Lookup::Missing) {
    return;
  }
  // Only Missing stops before this point; a Null lookup arrives with an empty handle and the step
  // still ends.
  Varnholt::Utility::SetActiveCheck(found.object, active);
  Done();
}

void TutorialEntityLockFree::StartEntity() {
  TutorialEntity::StartEntity();
  SetShown(Lock.Get(), on);
  Done();
}

// ---- TutorialEntityWorldPosition ----

void TutorialEntityWorldPosition::StartEntity() {
  TutorialEntity::StartEntity();
  GameRoot* root = GameRoot::Existing();
  TutorialRegister* entry = root == nullptr ? nullptr : root->TutorialSystem().GetRegister(id);
  // Only the first entry of activeList is moved, and the canvas is looked for on the step's direct
  // parent alone. If the registration, its target, the marker or the canvas is absent, the marker
  // stays put and the step ends anyway.
  engine::SceneObject* marker = activeList.empty() ? nullptr : activeList.front().Get();
  engine::SceneObject* parent = Owner().Parent();
  const engine::Canvas* canvas =
      parent == nullptr ? nullptr : parent->GetComponent<engine::Canvas>();
  if (entry != nullptr && entry->Target && marker != nullptr && canvas != nullptr) {
    marker->SetPosition(Varnholt::Utility::worldToUISpace(*canvas, entry->Target->Position()));
  }
  Done();
}

// ---- TutorialEntityInGameCamera / OutGameCamera ----

void TutorialEntityInGameCamera::StartEntity() {
  TutorialEntity::StartEntity();
  engine::CameraComponent* camera =
      outGame_ ? engine::World::MainCamera() : tutorial_target::WorldCamera();
  engine::PanZoomCamera* control = camera == nullptr ? nullptr : camera->PanZoom();
  // Without a pan and zoom control there is nothing to move, and the step stays open.
  if (control == nullptr) {
    return;
  }
  const float s = control->ZoomOutSize();
  engine::Vec2 point;
  float size = 0.0f;
  if (id != TutorialIdent::None) {
    const tutorial_target::Resolved found =
        tutorial_target::Resolve(id, targetIdx, targetSubIdx, {});
    if (found.lookup == Lookup::Missing) {
      return;
    }
    // An empty result aims at the origin. With a zoom-out size of 6, a target gives 6 / 1.2 = 5,
    // or 6 when the keep flag is set; which flag counts depends on the camera in use.
    point = found.object ? found.object->Position().XY() : engine::Vec2{};
    const bool keep = outGame_ ? basicZoom : noZoom;
    size = keep ? s : s / kZoomFactor;
  } else {
    // No target: the camera keeps its place. A zoom-out size of 6 gives 6 * 1.2 = 7.2, or 6 with
    // basicZoom.
    point = control->Camera().Position().XY();
    size = basicZoom ? s : s * kZoomFactor;
  }
  if (Immediately) {
    control->FocusImmediately(point, size);
    Done();
    return;
  }
  engine::Handle<TutorialEntityInGameCamera> self(this);
  // Registered before the move starts, so an end reported right away is not missed. The handle and
  // the Complete test keep a late or repeated callback from ending a step that is gone or already
  // done.
  control->SetFocusEndCallback([self] {
    if (TutorialEntityInGameCamera* step = self.Get(); step != nullptr && !step->Complete) {
      step->Done();
    }
  });
  control->FocusAnimated(point);
}
