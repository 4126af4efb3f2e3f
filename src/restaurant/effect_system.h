#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

// Effect service; so far it only keeps the tables of effect instances and empties them after
// a scene change, as no effect type exists yet.
class EffectSystem {
 public:
  // The return-to-pool call of one pooled instance in use.
  struct ForceCollectEntry {
    engine::Handle<engine::Component> effect;
    std::function<void()> OnForceCollect;
  };

  // Effect type -> its one instance; an empty handle marks a load in progress.
  std::unordered_map<std::type_index, engine::Handle<engine::Component>> EffectDic;
  // Effect type -> free pooled instances, first returned first.
  std::unordered_map<std::type_index, std::vector<engine::Handle<engine::Component>>>
      MultiEffectDic;
  // Every pooled instance in use, told to return itself by Clear.
  std::vector<ForceCollectEntry> ForceCollect;

  // After a scene change: pooled instances in use return themselves, then every single and
  // pooled effect object is released (destroyed when the loader did not make it) and both
  // tables are emptied.
  void Clear();
};
