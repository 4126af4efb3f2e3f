/*
 * Colours the particles of the money effects to suit the running game type. Key picks a material
 * name, For looks it up, and Apply keeps it on the emitter's object and turns it into start and
 * end colours. The Play overrides run the base Play first and then bring the material up to date,
 * so a change of game type is picked up at the next play.
 */
#include "restaurant/view/effects/click_effects.h"

#include <string>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/render/color.h"
#include "engine/scene/particle_emitter.h"

namespace {

// The material an emitter was given, kept beside it on its object.
class ParticleMaterial : public engine::Component {
 public:
  MaterialRef material;
};

// What each cash material looks like on particles: coins in main play, the event's violet.
engine::Color TintOf(const MaterialRef& material) {
  if (material.name == CashMaterial::kEvent) {
    return engine::Color::FromBytes(166, 107, 214, 255);
  }
  return engine::Color::FromBytes(245, 184, 46, 255);
}

void ApplyCash(engine::ParticleEmitter& emitter) {
  const MaterialRef material = CashMaterial::For(CashMaterial::Key());
  CashMaterial::Apply(emitter, material);
}

}  // namespace

std::string_view CashMaterial::Key() {
  const GameRoot* root = GameRoot::Existing();
  const bool event = root != nullptr && root->CurGameType == GameType::Event;
  return event ? kEvent : kMain;
}

MaterialRef CashMaterial::For(std::string_view key) {
  if (const Materials* materials = Materials::Instance()) {
    if (std::optional<MaterialRef> found = materials->GetMaterial(key)) {
      return *found;
    }
  }
  // The fallback still carries the key as its name, which is all TintOf reads, so the event key
  // gives violet even without a material table.
  return MaterialRef{std::string(key)};
}

void CashMaterial::Apply(engine::ParticleEmitter& emitter, const MaterialRef& material) {
  engine::SceneObject& object = emitter.Owner();
  // The component is reused once added, so Of reads back the material given last.
  auto* kept = object.GetComponent<ParticleMaterial>();
  if (kept == nullptr) {
    kept = &object.AddComponent<ParticleMaterial>();
  }
  kept->material = material;
  const engine::Color tint = TintOf(material);
  emitter.Settings().startColor = tint;
  // Same hue at zero alpha: the particles fade out instead of shifting colour.
  emitter.Settings().endColor = tint.WithAlpha(0.0f);
}

MaterialRef CashMaterial::Of(const engine::ParticleEmitter& emitter) {
  const auto* kept = emitter.Owner().GetComponent<ParticleMaterial>();
  return kept == nullptr ? MaterialRef{} : kept->material;
}

void ClickEffect::Play(engine::Vec3 worldPos, engine::Handle<engine::SceneObject> followTrans) {
  Effect::Play(worldPos, followTrans);
  if (engine::ParticleEmitter* renderer = changeRenderer.Get()) {
    ApplyCash(*renderer);
  }
}

void FacilityUpgradeEffect::Play(engine::Vec3 worldPos,
                                 engine::Handle<engine::SceneObject> followTrans) {
  Effect::Play(worldPos, followTrans);
  if (engine::ParticleEmitter* renderer = changeRenderer.Get()) {
    ApplyCash(*renderer);
  }
}

void GetGoldEffect::Play(engine::Vec3 worldPos, engine::Handle<engine::SceneObject> followTrans) {
  Effect::Play(worldPos, followTrans);
  const MaterialRef material = CashMaterial::For(CashMaterial::Key());
  for (const auto& emitter : particles) {
    engine::ParticleEmitter* renderer = emitter.Get();
    // An emitter with no material yet gives an empty reference, which differs from the named one,
    // so the first play applies it; later plays skip emitters that already match.
    if (renderer != nullptr && CashMaterial::Of(*renderer) != material) {
      CashMaterial::Apply(*renderer, material);
    }
  }
}
