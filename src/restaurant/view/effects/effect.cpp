/*
 * Runs an effect from its placement to its return to the pool. Play sets the position, starts the
 * particles and the picture animation and records what to follow; each base Update then moves the
 * effect to its target and counts towards the automatic return. Returning goes through a weak link
 * to the effect system, so it does nothing once that system is gone.
 */
#include "restaurant/view/effects/effect.h"

#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/scene/particle_emitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "restaurant/view/effect_system.h"

namespace {

constexpr const char* kBurstState = "Play";

// A screen object already stands in the UI layer's pixels; anything else is in the world.
bool OnScreen(const engine::SceneObject& object) {
  const engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect == nullptr ? nullptr : rect->RootCanvas();
  return canvas != nullptr && canvas->RenderMode() == engine::CanvasRenderMode::ScreenOverlay;
}

}  // namespace

void Effect::Play(engine::Vec3 worldPos, engine::Handle<engine::SceneObject> followTrans) {
  Owner().SetPosition(worldPos);
  // A virtual call: a type with its own argumentless Play, such as FacilityLvUpEffect, is started
  // from here too.
  Play();
  FollowTrans = followTrans;
  following_ = static_cast<bool>(followTrans);
}

void Effect::Play() {
  for (const auto& emitter : particles) {
    if (engine::ParticleEmitter* alive = emitter.Get()) {
      alive->Play();
    }
  }
  if (engine::AnimatorComponent* animator = burstAnimator.Get()) {
    animator->Play(kBurstState, -1, 0.0f);
  }
}

void Effect::Stop() {
  for (const auto& emitter : particles) {
    if (engine::ParticleEmitter* alive = emitter.Get()) {
      alive->Stop();
    }
  }
}

void Effect::SetAutoRemove(bool value, float time) {
  targetTime = time;
  autoRemove = value;
}

void Effect::OnForceCollect() {
  ReturnToPool();
}

void Effect::ReturnToPool() {
  if (const auto link = system_.lock(); link && *link != nullptr) {
    (*link)->ReturnMultiEffect(this);
  }
}

void Effect::Update(float frameDeltaTime) {
  StepFollowAndReturn(frameDeltaTime);
}

void Effect::StepFollowAndReturn(float frameDeltaTime) {
  if (following_) {
    if (const engine::SceneObject* target = FollowTrans.Get()) {
      Owner().SetPosition(onUILayer_ && !OnScreen(*target)
                              ? EffectSystem::UIPointOver(target->Position())
                              : target->Position());
    } else {
      // The actor it stood on is gone: a sparkle left floating over nothing reads as a bug.
      following_ = false;
      FollowTrans = {};
      Stop();
      // A pooled instance goes back at once, and the early return keeps the timer below from
      // returning it a second time.
      if (inUse_) {
        deltaTime = 0.0f;
        ReturnToPool();
        return;
      }
    }
  }
  if (!autoRemove) {
    return;
  }
  // Tested before the frame time is added: with targetTime 1.0 and frames of 0.25, four updates
  // fill the timer and the fifth returns the effect.
  if (deltaTime >= targetTime) {
    deltaTime = 0.0f;
    ReturnToPool();
  } else {
    deltaTime += frameDeltaTime;
  }
}
