#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/materials.h"
#include "core/sprite_atlas.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/world/collider_registry.h"

namespace engine {
class AnimatorComponent;
class ParticleEmitter;
class SceneObject;
class SnapshotRenderer;
class SpriteRenderer;
class WorldDrawable;
}  // namespace engine

// The small components that sit on stage and model templates.

// Relays a tap on a world object (found by the camera under the tap) to its listeners.
class ClickCallback : public engine::Component {
 public:
  using ColliderClickedEvent = std::vector<std::function<void(engine::Vec2)>>;

  // Raises the event when the tapped object's tag is the one this relay waits for.
  void Click(const std::string& clickedTag, engine::Vec2 touchPosition);
  // A guided tap from a tutorial: raised at the pointer, whatever the tag.
  void TutorialClick();

  std::string targetTagName;
  ColliderClickedEvent OnCallback;

 private:
  void Raise(engine::Vec2 position);
};

// Makes a world object tappable through a ClickCallback: a collider of the given shape and
// order on the object, whose taps the camera's relay passes with the object's tag to the
// object's ClickCallback (added here, waiting for that tag), which raises onTap.
ClickCallback& AddTapRelay(engine::SceneObject& object,
                           std::variant<engine::BoxShape, engine::CircleShape> shape, int order,
                           std::function<void(engine::Vec2)> onTap);
// A guided tap from a tutorial step or the first-stage guide on a registered target: the
// ClickCallback on the target (or under it) hears it whatever its tag. False when there is none.
bool RelayGuidedTap(engine::SceneObject& target);

class PlayParticles : public engine::Component {
 public:
  void Play();

  std::vector<engine::Handle<engine::ParticleEmitter>> particles;
};

// The end piece of a machine line: the products it shows and their burst.
class FacilityEndClawTrans : public engine::Component {
 public:
  void SetProductImg(const SpriteRef& endImg, const SpriteRef& bunchImg);
  void PlayEffect();

  engine::Handle<engine::SpriteRenderer> toy_end;
  engine::Handle<engine::SpriteRenderer> toy_bunch;
  engine::Handle<engine::SceneObject> ClawUITrans;
  engine::Handle<PlayParticles> effect;
};

// A materials key that draws in grey (a locked facility).
inline constexpr const char* kGrayScaleMaterial = "GrayScaleFacility";
// Gives a drawable a material: the grey material greys it, any other draws it plainly.
void ApplyMaterial(engine::WorldDrawable& renderer, const MaterialRef& material);
MaterialRef MaterialOf(const engine::WorldDrawable& renderer);
// The grey material as the Materials asset names it under kGrayScaleMaterial.
MaterialRef GrayScaleMaterial();

// A pad that plays its animation and calls back a moment later; greyed while disabled.
class LaunchingPad : public engine::Component {
 public:
  void Shot(std::function<void()> moveCallback);
  void SetEnable(bool value);

  engine::Handle<engine::SceneObject> addSlotBtnTrans;
  engine::Handle<engine::AnimatorComponent> ani;
  float delayTime = 0.15f;
  engine::Handle<engine::SceneObject> floor;
  int slotIdx = 0;
  std::vector<engine::Handle<engine::SpriteRenderer>> targetSRs;
  MaterialRef grayScaleMat{kGrayScaleMaterial};
  MaterialRef originMat;
  std::function<void()> MoveCallback;

 protected:
  void OnCreate() override;
};

// Stands in for an object with a grey picture of it: disabled, the object hides and its picture
// (the object with its children, as they looked on the outline's first frame) shows in grey;
// enabled, the object shows itself.
class OutlineObject : public engine::Component {
 public:
  static constexpr int kSnapshotPixels = 512;
  static constexpr float kSnapshotPixelsPerUnit = 45.0f;

  void Enable(bool value);
  void SwitchOn(bool value);

  engine::Handle<engine::SnapshotRenderer> sRenderer;
  engine::Handle<engine::SceneObject> target;
  float snapCamSize = 2.5f;
  MaterialRef defaultMaterial;
  bool create = false;
  bool enable = false;

 protected:
  void OnCreate() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

 private:
  void TakeSnapshot();
  bool snapshotTaken_ = false;
};
