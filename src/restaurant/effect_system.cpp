/*
 * Tears down the tables of effect instances. Return calls run first, so that instances they put
 * back in the pools are there when the pools are released.
 */
#include "restaurant/effect_system.h"

#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

void ReleaseEffect(const engine::Handle<engine::Component>& effect) {
  // Get gives null once the component is gone, and there is then no owner left to release.
  engine::Component* alive = effect.Get();
  if (alive == nullptr) {
    return;
  }
  engine::SceneObject& object = alive->Owner();
  const engine::Handle<engine::SceneObject> instance(&object);
  engine::Assets& assets = alive->GetRuntime().GetAssets();
  if (assets.Owns(instance)) {
    assets.Release(instance);
  } else {
    engine::Destroy(object);
  }
}

}  // namespace

void EffectSystem::Clear() {
  // Taken first: a returning instance removes its own entry while the list is walked.
  std::vector<ForceCollectEntry> inUse = std::move(ForceCollect);
  ForceCollect.clear();
  for (const ForceCollectEntry& entry : inUse) {
    // An entry may carry no call, and calling an empty std::function throws.
    if (entry.OnForceCollect) {
      entry.OnForceCollect();
    }
  }
  for (const auto& [type, effect] : EffectDic) {
    ReleaseEffect(effect);
  }
  for (const auto& [type, pool] : MultiEffectDic) {
    for (const auto& effect : pool) {
      ReleaseEffect(effect);
    }
  }
  EffectDic.clear();
  MultiEffectDic.clear();
}
