#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "restaurant/view/effects/effect.h"

namespace engine {
class Assets;
}  // namespace engine

// Plays the visual effects by type: one instance per type replayed (Play), or a pool per type
// that hands out free instances and takes them back (MultiPlay, ReturnMultiEffect). Instances
// are loaded from the template at the type's EffectPathAttribute address the first time, on a
// later frame; they live under the game root's layers until Clear after the next scene change.
class EffectSystem {
 public:
  // The return-to-pool call of one pooled instance in use.
  struct ForceCollectEntry {
    engine::Handle<engine::Component> effect;
    std::function<void()> OnForceCollect;
  };

  EffectSystem();
  ~EffectSystem();
  EffectSystem(const EffectSystem&) = delete;
  EffectSystem& operator=(const EffectSystem&) = delete;

  // Effect type -> its one instance; an empty handle marks a load in progress.
  std::unordered_map<std::type_index, engine::Handle<engine::Component>> EffectDic;
  // Effect type -> free pooled instances, first returned first.
  std::unordered_map<std::type_index, std::vector<engine::Handle<engine::Component>>>
      MultiEffectDic;
  // Every pooled instance in use, told to return itself by Clear.
  std::vector<ForceCollectEntry> ForceCollect;

  // Replays T's one instance at worldPos (loading it on the first call); OnLoad gets the
  // instance, or null while its first load is still on its way.
  template <class T>
  void Play(engine::Vec3 worldPos, std::function<void(T*)> OnLoad = {},
            engine::Handle<engine::SceneObject> followTrans = {});
  // Plays a free pooled instance of T, or loads a new one when none is free; OnLoad gets the
  // instance on every use.
  template <class T>
  void MultiPlay(engine::Vec3 worldPos, std::function<void(T*)> OnLoad = {},
                 engine::Handle<engine::SceneObject> followTrans = {});
  template <class T>
  void ReturnMultiEffect(T* target) {
    ReturnToPool(typeid(T), target);
  }
  void ReturnMultiEffect(Effect* target);
  // T's one instance; null when it was never played or is still loading.
  template <class T>
  T* Get() const;
  template <class T>
  void Stop();

  // Effects on the main UI layer stand in screen pixels (y up), the floor in world units. The
  // point of the UI layer over a world point as the main camera shows it; the point itself
  // without a camera.
  static engine::Vec3 UIPointOver(engine::Vec3 worldPos);
  // The middle of the screen on the main UI layer.
  static engine::Vec3 ScreenCentre();

  // After a scene change: pooled instances in use return themselves, then every single and
  // pooled effect object is released (destroyed when the loader did not make it) and both
  // tables are emptied. Loads still on their way are dropped when they land.
  void Clear();

 private:
  using FindEffect = std::function<Effect*(engine::SceneObject&)>;
  using LoadedCallback = std::function<void(Effect*)>;

  struct Request {
    std::type_index type;
    const char* typeName;
    EffectPathAttribute attribute;
    engine::Vec3 worldPos;
    engine::Handle<engine::SceneObject> followTrans;
    FindEffect find;
    LoadedCallback onLoad;
  };

  template <class T>
  Request MakeRequest(engine::Vec3 worldPos, std::function<void(T*)> OnLoad,
                      engine::Handle<engine::SceneObject> followTrans);
  void PlaySingle(Request request);
  void PlayPooled(Request request);
  // False, with a log line, when the type has no usable address or template.
  bool CanLoad(const Request& request) const;
  void Instantiate(Request request, bool pooled);
  void HandOut(Effect& effect, const Request& request);
  void ReturnToPool(std::type_index type, Effect* target);
  void Untrack(const Effect& effect);
  engine::SceneObject* ParentFor(const EffectPathAttribute& attribute) const;
  static engine::Assets* LoaderOf();
  static void LogNoPath(const char* typeName);

  // Shared with every instance handed out, cleared when the system goes, so an effect never
  // reaches a system that is gone.
  std::shared_ptr<EffectSystem*> link_;
  // Bumped by Clear: a load that started before it lands into a cleared system and is dropped.
  std::uint64_t generation_ = 0;
};

template <class T>
EffectSystem::Request EffectSystem::MakeRequest(engine::Vec3 worldPos,
                                                std::function<void(T*)> OnLoad,
                                                engine::Handle<engine::SceneObject> followTrans) {
  static_assert(std::is_base_of_v<Effect, T>, "effects derive from Effect");
  Request request{typeid(T), typeid(T).name(), {}, worldPos, followTrans, nullptr, nullptr};
  if constexpr (HasEffectPath<T>) {
    request.attribute = T::EffectPath;
  }
  request.find = [](engine::SceneObject& object) -> Effect* { return object.GetComponent<T>(); };
  if (OnLoad) {
    request.onLoad = [OnLoad = std::move(OnLoad)](Effect* effect) {
      OnLoad(dynamic_cast<T*>(effect));
    };
  }
  return request;
}

template <class T>
void EffectSystem::Play(engine::Vec3 worldPos, std::function<void(T*)> OnLoad,
                        engine::Handle<engine::SceneObject> followTrans) {
  PlaySingle(MakeRequest<T>(worldPos, std::move(OnLoad), followTrans));
}

template <class T>
void EffectSystem::MultiPlay(engine::Vec3 worldPos, std::function<void(T*)> OnLoad,
                             engine::Handle<engine::SceneObject> followTrans) {
  PlayPooled(MakeRequest<T>(worldPos, std::move(OnLoad), followTrans));
}

template <class T>
T* EffectSystem::Get() const {
  const auto found = EffectDic.find(typeid(T));
  return found == EffectDic.end() ? nullptr : found->second.template As<T>().Get();
}

template <class T>
void EffectSystem::Stop() {
  if (T* effect = Get<T>()) {
    effect->Stop();
  }
}
