#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "restaurant/view/effects/effect.h"

class SpriteAnimation;

// Dust that flies in a straight line to a point on the screen, then reports its arrival.
class DustEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/Dust", true, false};

  void StartAni(engine::Vec2 targetScreenPos);

  std::function<void()> OnEnd;
  engine::Vec2 StartPos;
  engine::Vec2 EndPos;
  float timeDelta = 0.0f;
  float duration = 0.5f;

 protected:
  // Replaces the base step: no following, no automatic return.
  void Update(float frameDeltaTime) override;
};

// A rolling die drawn by a sprite flip-book; hidden until a clip is asked for.
class DiceEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/Skill/Dice", false, false};

  void PlayAnimation(std::string_view key);

  engine::Handle<SpriteAnimation> ani;

 protected:
  void OnEnable() override;
};
