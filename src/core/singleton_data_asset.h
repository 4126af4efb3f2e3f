#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/singleton.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/routine/routine.h"

namespace Varnholt {

// Implemented by a data asset to build its run-time lookups once its stored data is in place.
class ILoader {
 public:
  virtual ~ILoader() = default;
  // False when the stored data is inconsistent (for example a repeated key); the asset is then
  // not used.
  virtual bool Load() = 0;
};

namespace detail {
// Starts a load with a callback for its end and waits, checking now and then once per frame.
// Kept out of the template: one routine body serves every asset type.
engine::Routine WaitForDataAssetLoad(std::function<void(std::function<void()> finished)> start);
}  // namespace detail

// A data asset that exists once: loaded by the simple name of its type ("Config", "Tables"),
// then told to build its lookups. T derives from this and from ILoader.
template <class T>
class SingletonDataAsset {
 public:
  // A routine for the start-up load to wait on. Loading a type twice keeps the first asset.
  static engine::Routine Create() {
    return detail::WaitForDataAssetLoad([](std::function<void()> finished) {
      if (s_Instance) {
        finished();
        return;
      }
      engine::Runtime* runtime = engine::Runtime::Current();
      const std::string address = SimpleTypeName(typeid(T));
      if (runtime == nullptr) {
        engine::Log().error("Data asset '{}' requested with no runtime", address);
        finished();
        return;
      }
      runtime->GetAssets().LoadDataAsset<T>(
          address, [address, finished = std::move(finished)](std::shared_ptr<T> loaded) {
            Store(address, std::move(loaded));
            finished();
          });
    });
  }

  // Null until Create has finished; never loads anything itself.
  static T* Instance() { return s_Instance.get(); }
  static bool IsCreate() { return s_Instance != nullptr; }
  // Forgets the asset, so the next Create loads it again (a new boot of the game).
  static void Release() { s_Instance.reset(); }

 protected:
  SingletonDataAsset() = default;
  ~SingletonDataAsset() = default;

 private:
  static void Store(const std::string& address, std::shared_ptr<T> loaded) {
    if (!loaded) {
      engine::Log().error("Data asset '{}' could not be loaded", address);
      return;
    }
    // Stored first: building the lookups may already ask for the instance.
    s_Instance = std::move(loaded);
    if (!static_cast<ILoader&>(*s_Instance).Load()) {
      engine::Log().error("Data asset '{}' failed to build its lookups", address);
      s_Instance.reset();
    }
  }

  static inline std::shared_ptr<T> s_Instance;
};

}  // namespace Varnholt
