#pragma once

#include <concepts>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace engine {
class AnimatorComponent;
class ParticleEmitter;
class SceneObject;
}  // namespace engine
class EffectSystem;

// Where an effect type's template lives and which layer it is placed under: the main UI root,
// the world canvas, or (neither) the game root object, which survives scene changes.
struct EffectPathAttribute {
  std::string_view path;
  bool ui = false;
  bool worldUI = false;

  constexpr std::string_view Path() const { return path; }
  constexpr bool InUI() const { return ui; }
  constexpr bool InWorldUI() const { return worldUI; }
};

// An effect type names its template with `static constexpr EffectPathAttribute EffectPath`.
template <class T>
concept HasEffectPath = requires {
  { T::EffectPath } -> std::convertible_to<EffectPathAttribute>;
};

// Base of every visual effect: a burst of particles placed at a point, optionally following an
// object, and (when pooled) handing itself back to its pool after a while.
class Effect : public engine::Component {
 public:
  Effect() = default;

  virtual void Play(engine::Vec3 worldPos, engine::Handle<engine::SceneObject> followTrans);
  virtual void Play();
  virtual void Stop();
  void SetAutoRemove(bool value, float time);
  void OnForceCollect();

  // Out of its pool and playing, as handed out by the effect system.
  bool InUse() const { return inUse_; }

  std::vector<engine::Handle<engine::ParticleEmitter>> particles;
  // UI layers draw no particles, so an effect there animates pictures instead: this animator
  // restarts its state "Play" with the particles.
  engine::Handle<engine::AnimatorComponent> burstAnimator;
  engine::Handle<engine::SceneObject> FollowTrans;
  bool autoRemove = false;
  float targetTime = 1.0f;
  float deltaTime = 0.0f;

 protected:
  void Update(float frameDeltaTime) override;
  // The shared per-frame step: follow, then the automatic return.
  void StepFollowAndReturn(float frameDeltaTime);
  void ReturnToPool();

 private:
  friend class EffectSystem;

  // The system this instance was handed out by; empty once that system is gone.
  std::weak_ptr<EffectSystem*> system_;
  // Placed on the main UI layer: a followed floor object is shown through the camera.
  bool onUILayer_ = false;
  bool following_ = false;
  bool inUse_ = false;
};
