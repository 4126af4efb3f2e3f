#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/routine/awaitables.h"
#include "engine/routine/routine.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/routine/routine_task.h"

namespace engine {

class Runtime;
class SceneObject;
template <class T>
class DataAssetAwaiter;

// Content by address. Templates (object trees built in code) and data assets (shared objects
// made by a factory) are registered in code; files live under the asset root. Every load
// completes on a later frame, never inside the call, and completions arrive in request order.
// A request given an owner is dropped without a call once that owner is gone.
class Assets {
 public:
  using TemplateBuilder = std::function<void(SceneObject& root)>;
  using InstantiateCallback = std::function<void(Handle<SceneObject>)>;

  explicit Assets(Runtime& runtime);
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  void RegisterTemplate(std::string address, TemplateBuilder builder);
  bool HasTemplate(std::string_view address) const;
  // Later loads of the address fail as unknown; instances made before stay.
  void UnregisterTemplate(std::string_view address);

  // The builder fills a new object named after the address, under parent (or as a root of the
  // active scene); OnCreate/OnEnable run once the whole tree is built. An unknown address, or
  // a parent given and gone by then, completes with an empty handle and a log line.
  void Instantiate(std::string address, InstantiateCallback done, OwnerRef requester = {});
  void Instantiate(std::string address, Handle<SceneObject> parent, InstantiateCallback done,
                   OwnerRef requester = {});

  // Destroys (at the end of the frame) an instance this loader made. Anything else is refused.
  bool Release(const Handle<SceneObject>& instance);
  bool Owns(const Handle<SceneObject>& instance) const;

  // The factory runs on the first load; a non-null result is kept for the rest of the run.
  template <class T>
  void RegisterDataAsset(std::string address, std::function<std::shared_ptr<T>()> factory) {
    RegisterDataErased(std::move(address), std::type_index(typeid(T)),
                       [factory = std::move(factory)]() -> std::shared_ptr<void> {
                         return factory ? factory() : nullptr;
                       });
  }
  // An unknown address, a type other than the registered one, or a factory that fails
  // completes with null and a log line.
  template <class T>
  void LoadDataAsset(std::string address, std::function<void(std::shared_ptr<T>)> done,
                     OwnerRef requester = {}) {
    LoadDataErased(
        std::move(address), std::type_index(typeid(T)),
        [done = std::move(done)](std::shared_ptr<void> loaded) {
          if (done) {
            done(std::static_pointer_cast<T>(std::move(loaded)));
          }
        },
        std::move(requester));
  }
  // Inside a routine: auto materials = co_await Assets::LoadDataAsset<Materials>("Materials");
  template <class T>
  static DataAssetAwaiter<T> LoadDataAsset(std::string address);

  // Files under the asset root ("assets" by default), for tables and stages.
  void SetAssetRoot(std::filesystem::path root) { root_ = std::move(root); }
  const std::filesystem::path& AssetRoot() const { return root_; }
  // The whole file, or nothing (logged) when it is missing, unreadable or the path would leave
  // the asset root (absolute, or with "..").
  std::optional<std::string> ReadAssetFile(std::string_view relativePath) const;

  std::size_t PendingCount() const { return requests_.size(); }

  // The asset step of the frame; called by the runtime.
  void Progress();

 private:
  struct DataEntry {
    std::type_index type;
    std::function<std::shared_ptr<void>()> factory;
    std::shared_ptr<void> cached;
  };
  struct Request {
    std::string address;
    bool isData = false;
    // template requests
    bool hasParent = false;
    Handle<SceneObject> parent;
    InstantiateCallback instantiated;
    // data requests
    std::type_index type = std::type_index(typeid(void));
    std::function<void(std::shared_ptr<void>)> loaded;
    OwnerRef requester;
    std::int64_t readyFrame = 0;
  };

  void RegisterDataErased(std::string address, std::type_index type,
                          std::function<std::shared_ptr<void>()> factory);
  void LoadDataErased(std::string address, std::type_index type,
                      std::function<void(std::shared_ptr<void>)> done, OwnerRef requester);
  void CompleteInstantiate(Request& request);
  void CompleteData(Request& request);
  std::shared_ptr<void> LoadData(const std::string& address, std::type_index type);

  Runtime& runtime_;
  std::unordered_map<std::string, TemplateBuilder> templates_;
  std::unordered_map<std::string, DataEntry> data_;
  std::deque<Request> requests_;
  std::vector<Handle<SceneObject>> instances_;
  std::filesystem::path root_ = "assets";
};

// Awaitable form of a data-asset load, for routines; resumes with the asset (or null). The
// request belongs to the routine's component and is dropped if that component goes.
template <class T>
class DataAssetAwaiter {
 public:
  explicit DataAssetAwaiter(std::string address) : address_(std::move(address)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle self);
  std::shared_ptr<T> await_resume() {
    return std::static_pointer_cast<T>(std::exchange(task_->payload, nullptr));
  }

 private:
  std::string address_;
  detail::RoutineTask* task_ = nullptr;
};

template <class T>
DataAssetAwaiter<T> LoadDataAssetAsync(std::string address) {
  return DataAssetAwaiter<T>(std::move(address));
}

template <class T>
DataAssetAwaiter<T> Assets::LoadDataAsset(std::string address) {
  return DataAssetAwaiter<T>(std::move(address));
}

namespace detail {
// Reach the loader through the routine's owner, so the awaiter needs no Runtime::Current().
Assets& AssetsOfRoutine(const RoutineTask& task);
OwnerRef OwnerOfRoutine(const RoutineTask& task);
}  // namespace detail

template <class T>
void DataAssetAwaiter<T>::await_suspend(Routine::CoHandle self) {
  task_ = self.promise().task;
  const RoutineSignal signal = task_->scheduler->ArmSignal(*task_, self);
  detail::AssetsOfRoutine(*task_).LoadDataAsset<T>(
      address_, [signal](std::shared_ptr<T> loaded) { signal.Fire(std::move(loaded)); },
      detail::OwnerOfRoutine(*task_));
}

}  // namespace engine
