/*
 * Gives stage objects their small behaviours: relaying taps, playing particles, swapping product
 * pictures, launching with a delayed callback and standing in for a hidden object. The components
 * work independently and reach other objects through handles, which are checked before use because
 * the object behind them may be gone. Materials come down to one greyscale flag on the drawable,
 * which ApplyMaterial writes and MaterialOf reads back. Taps reach listeners by two paths, a
 * collider click filtered by tag and a guided tap that skips the filter, and both end in
 * ClickCallback::Raise.
 */
#include "restaurant/view/components/in_world_components.h"

#include <utility>

#include "core/root/game_root.h"
#include "core/root/snapshot_camera.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/routine/awaitables.h"
#include "engine/scene/animator_component.h"
#include "engine/scene/collider_component.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/snapshot_renderer.h"
#include "engine/scene/sprite_renderer.h"

namespace {

constexpr const char* kDefaultMaterial = "Sprites-Default";

void SetActiveIfDifferent(engine::SceneObject& object, bool on) {
  if (object.ActiveSelf() != on) {
    object.SetActive(on);
  }
}

// Takes the pad as a handle because it may be destroyed during the wait. The callback is read only
// when the wait ends, so a Shot made in the meantime has already replaced it.
engine::Routine CallAfter(float seconds, engine::Handle<LaunchingPad> pad) {
  co_await engine::WaitSeconds(seconds);
  if (LaunchingPad* alive = pad.Get(); alive != nullptr && alive->MoveCallback) {
    alive->MoveCallback();
  }
}

}  // namespace

// ---------------------------------------------------------------- ClickCallback

void ClickCallback::Raise(engine::Vec2 position) {
  // Copied: a listener may add or drop listeners.
  const ColliderClickedEvent listeners = OnCallback;
  // A listener added during this loop is first heard at the next raise, and one dropped during it
  // is still called this time. Empty entries are skipped because calling an empty std::function
  // throws.
  for (const auto& listener : listeners) {
    if (listener) {
      listener(position);
    }
  }
}

void ClickCallback::Click(const std::string& clickedTag, engine::Vec2 touchPosition) {
  if (clickedTag == targetTagName) {
    Raise(touchPosition);
  }
}

void ClickCallback::TutorialClick() {
  Raise(engine::Input::PointerPosition());
}

ClickCallback& AddTapRelay(engine::SceneObject& object,
                           std::variant<engine::BoxShape, engine::CircleShape> shape, int order,
                           std::function<void(engine::Vec2)> onTap) {
  auto& relay = object.AddComponent<ClickCallback>();
  // The tag is copied now, so the object needs its final tag before this call. After a later
  // change of tag, Click would compare the new tag with the old one and drop the tap.
  relay.targetTagName = object.Tag();
  relay.OnCallback.push_back(std::move(onTap));
  auto& collider = object.AddComponent<engine::ColliderComponent>(std::move(shape));
  collider.SetOrder(order);
  collider.SetOnClick(
      [handle = engine::Handle<ClickCallback>(&relay)](const std::string& tag, engine::Vec2 at) {
        if (ClickCallback* alive = handle.Get()) {
          alive->Click(tag, at);
        }
      });
  return relay;
}

bool RelayGuidedTap(engine::SceneObject& target) {
  ClickCallback* relay = target.GetComponentInChildren<ClickCallback>();
  if (relay == nullptr) {
    return false;
  }
  relay->TutorialClick();
  // True says that a relay was found, even if it had no listeners to call.
  return true;
}

// ---------------------------------------------------------------- PlayParticles

void PlayParticles::Play() {
  for (const auto& emitter : particles) {
    if (engine::ParticleEmitter* alive = emitter.Get()) {
      alive->Play();
    }
  }
}

// ---------------------------------------------------------------- FacilityEndClawTrans

void FacilityEndClawTrans::SetProductImg(const SpriteRef& endImg, const SpriteRef& bunchImg) {
  if (engine::SpriteRenderer* end = toy_end.Get()) {
    end->SetSprite(endImg.atlas, endImg.name);
  }
  if (engine::SpriteRenderer* bunch = toy_bunch.Get()) {
    bunch->SetSprite(bunchImg.atlas, bunchImg.name);
  }
}

void FacilityEndClawTrans::PlayEffect() {
  if (PlayParticles* particles = effect.Get()) {
    particles->Play();
  }
}

// ---------------------------------------------------------------- materials

void ApplyMaterial(engine::WorldDrawable& renderer, const MaterialRef& material) {
  // Only the grey flag is set; the name of any other material is not kept. MaterialOf therefore
  // reports every drawable that is not grey as the default sprite material.
  renderer.SetGreyscale(material == GrayScaleMaterial());
}

MaterialRef MaterialOf(const engine::WorldDrawable& renderer) {
  return renderer.Greyscale() ? GrayScaleMaterial() : MaterialRef{kDefaultMaterial};
}

MaterialRef GrayScaleMaterial() {
  // Asks the asset on each call and keeps no copy, so the result can differ before and after the
  // Materials instance exists.
  if (const Materials* materials = Materials::Instance()) {
    if (std::optional<MaterialRef> found = materials->GetMaterial(kGrayScaleMaterial)) {
      return *found;
    }
  }
  // An asset without the key: the material goes by the key's own name.
  return MaterialRef{kGrayScaleMaterial};
}

// ---------------------------------------------------------------- LaunchingPad

void LaunchingPad::OnCreate() {
  // The pad starts hidden and waits for other code to activate it.
  Owner().SetActive(false);
  if (GameRoot* root = GameRoot::Existing()) {
    root->WaitEndFrameCallback([] {});
  }
  // The first renderer's material stands for the whole list: SetEnable(true) puts it on every
  // target. With an empty list or a dead first handle, originMat keeps its default value.
  if (!targetSRs.empty()) {
    if (const engine::SpriteRenderer* first = targetSRs.front().Get()) {
      originMat = MaterialOf(*first);
    }
  }
}

void LaunchingPad::Shot(std::function<void()> moveCallback) {
  // Stored before the routine starts, since CallAfter reads the callback from the pad and not from
  // an argument. An empty function is accepted and simply not called.
  MoveCallback = std::move(moveCallback);
  static_cast<void>(StartRoutine(CallAfter(delayTime, engine::Handle<LaunchingPad>(this))));
  if (engine::AnimatorComponent* animator = ani.Get()) {
    // Plays the state the animator is already in once more from time 0, so repeated shots each
    // show the animation.
    animator->Play(animator->CurrentStateName(), -1, 0.0f);
  }
}

void LaunchingPad::SetEnable(bool value) {
  for (const auto& renderer : targetSRs) {
    if (engine::SpriteRenderer* alive = renderer.Get()) {
      ApplyMaterial(*alive, value ? originMat : grayScaleMat);
    }
  }
}

// ---------------------------------------------------------------- OutlineObject

void OutlineObject::OnCreate() {
  if (const engine::SnapshotRenderer* renderer = sRenderer.Get()) {
    defaultMaterial = MaterialOf(*renderer);
  }
}

void OutlineObject::Update(float deltaTime) {
  static_cast<void>(deltaTime);
  if (!snapshotTaken_) {
    // Set before the attempt, so a missing target or renderer is not retried on later frames.
    snapshotTaken_ = true;
    TakeSnapshot();
  }
}

// The picture is taken as the target stands now, with its children, at their world size; it
// stays as it is while the target changes or hides.
void OutlineObject::TakeSnapshot() {
  engine::SceneObject* outlined = target.Get();
  engine::SnapshotRenderer* renderer = sRenderer.Get();
  if (outlined == nullptr || renderer == nullptr) {
    return;
  }
  if (GameRoot* root = GameRoot::Existing()) {
    if (SnapshotCamera* camera = root->SnapshotCam.Get()) {
      camera->Camera().SetOrthographicSize(snapCamSize);
    }
  }
  // The position is copied once. If the target moves afterwards, nothing here brings the outline
  // along.
  Owner().SetPosition(outlined->Position());
  renderer->Capture(*outlined);
  // Marks that a picture exists, so OnDestroy clears the renderer only after a capture.
  create = true;
}

void OutlineObject::OnDestroy() {
  if (engine::SnapshotRenderer* renderer = sRenderer.Get(); create && renderer != nullptr) {
    renderer->Clear();
  }
}

// The target and its picture take turns: true shows the target and turns the picture off, false
// hides the target and shows the picture in grey. A missing target or renderer skips its own half,
// and the state is still recorded.
void OutlineObject::Enable(bool value) {
  engine::SnapshotRenderer* renderer = sRenderer.Get();
  if (renderer != nullptr) {
    ApplyMaterial(*renderer, value ? defaultMaterial : GrayScaleMaterial());
  }
  if (engine::SceneObject* outlined = target.Get()) {
    SetActiveIfDifferent(*outlined, value);
  }
  enable = value;
  if (renderer != nullptr) {
    renderer->SetEnabled(!value);
  }
}

void OutlineObject::SwitchOn(bool value) {
  // While disabled, the picture is what stands in for the hidden target, so the switch is ignored.
  // The flag starts as false, so the switch also has no effect until Enable(true) has been called.
  if (enable) {
    if (engine::SnapshotRenderer* renderer = sRenderer.Get()) {
      renderer->SetEnabled(value);
    }
  }
}
