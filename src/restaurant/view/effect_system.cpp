/*
 * Plays effects by type, loading each template on demand. Single effects keep one instance per
 * type in EffectDic and replay it, while pooled ones are taken from MultiEffectDic, tracked in
 * ForceCollect while in use and put back by ReturnToPool. A load may finish after the system was
 * cleared or destroyed, so its callback checks link_ and generation_ before it touches any shared
 * state. Clear makes running loads stale, calls in the instances in use and then releases
 * everything held.
 */
#include "restaurant/view/effect_system.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "ui/framework/ui_system.h"

namespace {

// Instances that the asset system owns must go back through it; anything else is destroyed
// directly.
void ReleaseObject(engine::SceneObject& object) {
  const engine::Handle<engine::SceneObject> instance(&object);
  engine::Assets& assets = object.GetRuntime().GetAssets();
  if (assets.Owns(instance)) {
    assets.Release(instance);
  } else {
    engine::Destroy(object);
  }
}

void ReleaseEffect(const engine::Handle<engine::Component>& effect) {
  if (engine::Component* alive = effect.Get()) {
    ReleaseObject(alive->Owner());
  }
}

}  // namespace

// The shared cell holds this system's address and the destructor sets it to null. Whoever still
// holds the cell can then tell that the system is gone, without keeping a dangling pointer.
EffectSystem::EffectSystem() : link_(std::make_shared<EffectSystem*>(this)) {}

EffectSystem::~EffectSystem() {
  *link_ = nullptr;
}

engine::Assets* EffectSystem::LoaderOf() {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime == nullptr ? nullptr : &runtime->GetAssets();
}

void EffectSystem::LogNoPath(const char* typeName) {
  engine::Log().warn("Effect {} has no template address; nothing plays", typeName);
}

// Both play paths call this before Instantiate, which uses the loader without a null check of its
// own. When it returns false, the request ends without its onLoad being called.
bool EffectSystem::CanLoad(const Request& request) const {
  if (request.attribute.Path().empty()) {
    LogNoPath(request.typeName);
    return false;
  }
  const engine::Assets* assets = LoaderOf();
  if (assets == nullptr || !assets->HasTemplate(request.attribute.Path())) {
    engine::Log().warn("Effect template \"{}\" is not registered; nothing plays",
                       request.attribute.Path());
    return false;
  }
  return true;
}

engine::Vec3 EffectSystem::UIPointOver(engine::Vec3 worldPos) {
  GameRoot* root = GameRoot::Existing();
  const engine::Canvas* canvas = root == nullptr ? nullptr : root->MainCanvas.Get();
  if (canvas == nullptr) {
    // Without a main canvas there is nothing to convert with, so the world position comes back
    // unchanged.
    return worldPos;
  }
  return Varnholt::Utility::worldToUISpace(*canvas, worldPos);
}

engine::Vec3 EffectSystem::ScreenCentre() {
  const engine::Runtime* runtime = engine::Runtime::Current();
  const engine::UiSystem* ui = runtime == nullptr ? nullptr : engine::UiSystem::For(*runtime);
  // With no UI system running, the design size stands in. A screen of 720 by 1280 gives (360, 640,
  // 0).
  const engine::Vec2 size = ui == nullptr ? engine::UiSystem::kDesignScreenSize : ui->ScreenSize();
  return {size.x / 2.0f, size.y / 2.0f, 0.0f};
}

// The UI root wins when an attribute claims both layers. A null result is allowed: Instantiate
// then creates the object without a parent.
engine::SceneObject* EffectSystem::ParentFor(const EffectPathAttribute& attribute) const {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return nullptr;
  }
  if (attribute.InUI()) {
    return root->UISystem().UIRootT();
  }
  if (attribute.InWorldUI()) {
    engine::Canvas* canvas = root->UISystem().WorldCanvas();
    return canvas == nullptr ? nullptr : &canvas->Owner();
  }
  return &root->Owner();
}

void EffectSystem::PlaySingle(Request request) {
  if (const auto found = EffectDic.find(request.type); found != EffectDic.end()) {
    // The entry may be an empty placeholder while the first load is still running, or its instance
    // may have been destroyed. Nothing plays in either case and onLoad receives null, so callbacks
    // must accept that.
    Effect* effect = found->second.As<Effect>().Get();
    if (effect != nullptr) {
      effect->Play(request.worldPos, request.followTrans);
    }
    if (request.onLoad) {
      request.onLoad(effect);
    }
    return;
  }
  if (!CanLoad(request)) {
    return;
  }
  // The placeholder goes in before the load starts, so a second request for the type finds it and
  // does not load a second instance.
  EffectDic[request.type] = {};
  Instantiate(std::move(request), false);
}

void EffectSystem::PlayPooled(Request request) {
  if (auto found = MultiEffectDic.find(request.type);
      found != MultiEffectDic.end() && !found->second.empty()) {
    // Takes the instance that has been in the pool longest, as returns go to the back: after A and
    // then B come back, the next request gets A. It leaves the pool before it plays, so no other
    // request can take it.
    const engine::Handle<engine::Component> front = found->second.front();
    found->second.erase(found->second.begin());
    Effect* effect = front.As<Effect>().Get();
    if (effect == nullptr) {
      // Destroyed from outside while pooled: the entry is used up and nothing plays.
      return;
    }
    HandOut(*effect, request);
    return;
  }
  if (!CanLoad(request)) {
    return;
  }
  MultiEffectDic.try_emplace(request.type);
  // Pooled loads are not merged. Three requests on an empty pool load three instances, and each
  // can join the pool when it is returned.
  Instantiate(std::move(request), true);
}

void EffectSystem::Instantiate(Request request, bool pooled) {
  engine::Assets* assets = LoaderOf();
  engine::SceneObject* parent = ParentFor(request.attribute);
  const std::string address(request.attribute.Path());
  // The callback holds the link weakly and the generation by value. It can then recognise a system
  // that was destroyed, or cleared since the load began, without keeping it alive.
  auto done = [link = std::weak_ptr<EffectSystem*>(link_), generation = generation_, pooled,
               request](engine::Handle<engine::SceneObject> made) {
    const auto system = link.lock();
    EffectSystem* self = system ? *system : nullptr;
    engine::SceneObject* object = made.Get();
    Effect* effect = object == nullptr ? nullptr : request.find(*object);
    const bool current = self != nullptr && self->generation_ == generation;
    if (effect == nullptr || !current) {
      if (object != nullptr && effect == nullptr) {
        engine::Log().warn("Effect template \"{}\" has no {} on it", request.attribute.Path(),
                           request.typeName);
      }
      // A stale instance is released even if its effect was found. Clear has already run, so
      // registering it now would carry it past the cleanup.
      if (object != nullptr) {
        ReleaseObject(*object);
      }
      // A failed single load forgets its placeholder, so a later call can try again.
      if (current && !pooled) {
        self->EffectDic.erase(request.type);
      }
      return;
    }
    object->SetLocalRotation(0.0f);
    effect->onUILayer_ = request.attribute.InUI();
    if (pooled) {
      self->HandOut(*effect, request);
      return;
    }
    // Replaces the placeholder before Play and onLoad run, so a request for the same type made
    // from inside either one finds the instance.
    self->EffectDic[request.type] = engine::Handle<engine::Component>(effect);
    effect->Play(request.worldPos, request.followTrans);
    if (request.onLoad) {
      request.onLoad(effect);
    }
  };
  if (parent != nullptr) {
    assets->Instantiate(address, engine::Handle<engine::SceneObject>(parent), std::move(done));
  } else {
    assets->Instantiate(address, std::move(done));
  }
}

// Serves fresh and reused instances alike. A reused one is still inactive while Play runs and is
// switched on only afterwards.
void EffectSystem::HandOut(Effect& effect, const Request& request) {
  effect.system_ = link_;
  effect.inUse_ = true;
  effect.Play(request.worldPos, request.followTrans);
  effect.Owner().SetActive(true);
  if (request.onLoad) {
    request.onLoad(&effect);
  }
  const engine::Handle<Effect> handle(&effect);
  // The entry captures a handle, so an instance destroyed while in use is skipped when Clear calls
  // it in.
  ForceCollect.push_back({engine::Handle<engine::Component>(&effect), [handle] {
                            if (Effect* alive = handle.Get()) {
                              alive->OnForceCollect();
                            }
                          }});
}

void EffectSystem::Untrack(const Effect& effect) {
  std::erase_if(ForceCollect, [&effect](const ForceCollectEntry& entry) {
    // An entry whose effect was destroyed yields null and never matches, so it stays in the list
    // until Clear.
    return entry.effect.Get() == &effect;
  });
}

void EffectSystem::ReturnMultiEffect(Effect* target) {
  // Checked here as well as in ReturnToPool, because typeid on a dereferenced null pointer throws.
  if (target == nullptr) {
    return;
  }
  // The pool key is the instance's own runtime type. It has to equal the type used in the request,
  // or PlayPooled will not find the instance again.
  ReturnToPool(typeid(*target), target);
}

void EffectSystem::ReturnToPool(std::type_index type, Effect* target) {
  if (target == nullptr || !engine::Handle<Effect>(target)) {
    return;
  }
  std::vector<engine::Handle<engine::Component>>& pool = MultiEffectDic[type];
  // Returned twice (its timer and a scene change in one frame): one pool entry, or two later
  // requests would both be handed the same instance.
  if (std::any_of(pool.begin(), pool.end(),
                  [target](const auto& entry) { return entry.Get() == target; })) {
    return;
  }
  // Once back in the pool, the instance must no longer be called in by Clear, which releases it
  // through the pool.
  Untrack(*target);
  target->inUse_ = false;
  target->system_ = link_;
  target->Owner().SetActive(false);
  pool.push_back(engine::Handle<engine::Component>(target));
}

void EffectSystem::Clear() {
  // Raised first, so loads still running count as stale when they finish and release what they
  // made.
  ++generation_;
  // Taken first: a returning instance removes its own entry while the list is walked.
  std::vector<ForceCollectEntry> inUse = std::move(ForceCollect);
  ForceCollect.clear();
  for (const ForceCollectEntry& entry : inUse) {
    if (entry.OnForceCollect) {
      entry.OnForceCollect();
    }
  }
  // Drops entries added while the instances were being called in. The pools are walked only after
  // that step, so instances that returned to them are released here too.
  ForceCollect.clear();
  for (const auto& [type, effect] : EffectDic) {
    ReleaseEffect(effect);
  }
  for (const auto& [type, pool] : MultiEffectDic) {
    for (const auto& effect : pool) {
      ReleaseEffect(effect);
    }
  }
  // The handles are dropped after their objects are released, so the next request for any type
  // starts a fresh load.
  EffectDic.clear();
  MultiEffectDic.clear();
}
