#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/handle.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

template <class T>
class IPool {
 public:
  virtual ~IPool() = default;
  virtual void Get(std::function<void(T*)> onLoad) = 0;
  virtual void Return(T* obj) = 0;
};

// Scene components made from one asset and reused oldest first. A request that finds the pool
// empty starts one more instance and waits; waiting requests are served first in, first out,
// one instance each, by arrivals and returns alike.
template <class T>
class ObjectPool : public IPool<T>, public engine::Trackable {
 public:
  explicit ObjectPool(engine::Assets& assets) : assets_(assets) {}
  ~ObjectPool() override = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // Starts size instances under parent; loadComp runs once, when every instance started so far
  // has arrived.
  void Init(std::string ref, engine::Handle<engine::SceneObject> parent, int size,
            std::function<void()> loadComp) {
    hasParent_ = static_cast<bool>(parent);
    parent_ = std::move(parent);
    assetRef = std::move(ref);
    loadWaitCnt += size > 0 ? size : 0;
    LoadComplete = std::move(loadComp);
    Create(size);
  }

  // onLoad gets an active instance: at once when one is queued, else when one arrives. Never
  // served when the pool has no asset.
  void Get(std::function<void(T*)> onLoad) override {
    if (waiting_.empty()) {
      if (T* obj = TakeQueued()) {
        Hand(obj, onLoad);
        return;
      }
    }
    waiting_.push_back(std::move(onLoad));
    ++loadWaitCnt;
    Create(1);
  }

  void Return(T* obj) override {
    if (obj == nullptr)
      return;
    obj->Owner().SetActive(false);
    if (!waiting_.empty()) {
      ServeOldestWaiter(obj);
      return;
    }
    poolQueue.push_back(engine::Handle<T>(obj));
  }

  // Releases every queued instance that still exists (destroys those the loader did not
  // make); instances out of the pool stay where they are.
  void Clear() {
    for (const engine::Handle<T>& queued : poolQueue) {
      T* obj = queued.Get();
      if (obj == nullptr)
        continue;
      engine::Handle<engine::SceneObject> object = obj->Owner().GetHandle();
      if (!assets_.Owns(object) || !assets_.Release(object))
        engine::Destroy(obj->Owner());
    }
    poolQueue.clear();
  }

  std::size_t QueuedCount() const { return poolQueue.size(); }
  std::size_t WaitingCount() const { return waiting_.size(); }
  int PendingCount() const { return loadWaitCnt; }

 private:
  void Create(int size) {
    if (assetRef.empty() || size <= 0)
      return;
    for (int i = 0; i < size; ++i) {
      auto arrive = [this](engine::Handle<engine::SceneObject> made) { Arrive(std::move(made)); };
      // The request dies with the pool, so a late arrival never reaches a destroyed pool.
      if (hasParent_)
        assets_.Instantiate(assetRef, parent_, std::move(arrive), engine::OwnerRef(this));
      else
        assets_.Instantiate(assetRef, std::move(arrive), engine::OwnerRef(this));
    }
  }

  void Arrive(engine::Handle<engine::SceneObject> made) {
    --loadWaitCnt;
    T* obj = made ? made->template GetComponent<T>() : nullptr;
    if (made && obj == nullptr) {
      engine::Log().error("Pool asset '{}' has no component of the pooled type", assetRef);
      engine::Destroy(*made);
    }
    if (obj != nullptr) {
      obj->Owner().SetActive(false);
      if (!waiting_.empty())
        ServeOldestWaiter(obj);
      else
        poolQueue.push_back(engine::Handle<T>(obj));
    }
    if (loadWaitCnt <= 0 && LoadComplete) {
      auto done = std::exchange(LoadComplete, nullptr);
      done();
    }
  }

  // The oldest queued instance that still exists; instances destroyed while queued are
  // skipped.
  T* TakeQueued() {
    while (!poolQueue.empty()) {
      T* obj = poolQueue.front().Get();
      poolQueue.pop_front();
      if (obj != nullptr)
        return obj;
    }
    return nullptr;
  }

  void ServeOldestWaiter(T* obj) {
    auto onLoad = std::move(waiting_.front());
    waiting_.pop_front();
    Hand(obj, onLoad);
  }

  static void Hand(T* obj, const std::function<void(T*)>& onLoad) {
    obj->Owner().SetActive(true);
    if (onLoad)
      onLoad(obj);
  }

  engine::Assets& assets_;
  std::string assetRef;
  engine::Handle<engine::SceneObject> parent_;
  bool hasParent_ = false;
  std::deque<engine::Handle<T>> poolQueue;
  int loadWaitCnt = 0;
  std::function<void()> LoadComplete;
  std::deque<std::function<void(T*)>> waiting_;
};
