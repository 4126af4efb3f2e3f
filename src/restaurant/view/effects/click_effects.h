#pragma once

#include <string_view>

#include "core/materials.h"
#include "engine/core/handle.h"
#include "restaurant/view/effects/effect.h"

namespace engine {
class ParticleEmitter;
}

// The coin-coloured effects: their particles take the cash material of the running play mode
// (the event's own colours during event play).
struct CashMaterial {
  static constexpr std::string_view kMain = "effectGetCash";
  static constexpr std::string_view kEvent = "effectGetCashEvent";

  // The key for the running game type.
  static std::string_view Key();
  // The material asset of that key; the key alone when the material table has no such row.
  static MaterialRef For(std::string_view key);
  // Gives the emitter the material (kept on it as its tint, the look the material stands for).
  static void Apply(engine::ParticleEmitter& emitter, const MaterialRef& material);
  // The material an emitter was last given; empty when never.
  static MaterialRef Of(const engine::ParticleEmitter& emitter);
};

class ClickEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/Click", true, false};

  using Effect::Play;
  void Play(engine::Vec3 worldPos, engine::Handle<engine::SceneObject> followTrans) override;

  engine::Handle<engine::ParticleEmitter> changeRenderer;
};

class FacilityInfluencerEffect : public ClickEffect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/FacilityInfluencerEffect", false, false};
};

class FacilityUpgradeEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/FacilityUpgrade", false, false};

  using Effect::Play;
  void Play(engine::Vec3 worldPos, engine::Handle<engine::SceneObject> followTrans) override;

  engine::Handle<engine::ParticleEmitter> changeRenderer;
};

class GetGoldEffect : public Effect {
 public:
  static constexpr EffectPathAttribute EffectPath{"Effect/GetGold", true, false};

  using Effect::Play;
  void Play(engine::Vec3 worldPos, engine::Handle<engine::SceneObject> followTrans) override;
};
