/*
 * Moves the dust along its flight and shows the die when a clip is asked for.
 */
#include "restaurant/view/effects/motion_effects.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/scene/sprite_renderer.h"
#include "restaurant/view/visuals/sprite_animation.h"

// The flight starts from the current position, so place the object before calling this.
void DustEffect::StartAni(engine::Vec2 targetScreenPos) {
  const engine::Vec3 here = Owner().Position();
  StartPos = {here.x, here.y};
  EndPos = targetScreenPos;
  timeDelta = 0.0f;
  Owner().SetActive(true);
}

// With duration 0.5 and frames of 0.25, the updates show the start, the halfway point and then the
// end, where OnEnd runs. If OnEnd calls StartAni, the code below already works with the new
// flight.
void DustEffect::Update(float frameDeltaTime) {
  if (timeDelta >= duration) {
    Owner().SetPosition({EndPos.x, EndPos.y, 0.0f});
    if (OnEnd) {
      // Cleared before it runs, so an arrival that starts a new flight keeps the new callback.
      std::function<void()> arrived = std::move(OnEnd);
      OnEnd = nullptr;
      arrived();
    }
  }
  // A zero duration counts as arrived, which avoids dividing by zero.
  const float t = duration > 0.0f ? std::clamp(timeDelta / duration, 0.0f, 1.0f) : 1.0f;
  const engine::Vec2 at = StartPos + (EndPos - StartPos) * t;
  Owner().SetPosition({at.x, at.y, 0.0f});
  timeDelta += frameDeltaTime;
}

void DiceEffect::OnEnable() {
  if (SpriteAnimation* animation = ani.Get()) {
    if (engine::SpriteRenderer* renderer = animation->GetSpriteRenderer()) {
      renderer->SetEnabled(false);
    }
  }
}

void DiceEffect::PlayAnimation(std::string_view key) {
  SpriteAnimation* animation = ani.Get();
  if (animation == nullptr) {
    return;
  }
  if (engine::SpriteRenderer* renderer = animation->GetSpriteRenderer()) {
    renderer->SetEnabled(true);
  }
  animation->Play(key);
}
