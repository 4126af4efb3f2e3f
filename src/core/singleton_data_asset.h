#pragma once

#include <memory>
#include <typeinfo>

#include "core/singleton.h"
#include "engine/assets/assets.h"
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

// A data asset that exists once: loaded by the simple name of its type ("Config", "Tables"),
// then told to build its lookups. T derives from this and from ILoader.
template <class T>
class SingletonDataAsset {
 public:
  // A routine for the start-up load to wait on. Loading a type twice keeps the first asset.
  static engine::Routine Create() {
    if (s_Instance)
      co_return;
    const std::string address = SimpleTypeName(typeid(T));
    std::shared_ptr<T> loaded = co_await engine::Assets::LoadDataAsset<T>(address);
    if (!loaded) {
      engine::Log().error("Data asset '{}' could not be loaded", address);
      co_return;
    }
    // Stored first: building the lookups may already ask for the instance.
    s_Instance = std::move(loaded);
    if (!static_cast<ILoader&>(*s_Instance).Load()) {
      engine::Log().error("Data asset '{}' failed to build its lookups", address);
      s_Instance.reset();
    }
  }

  // Null until Create has finished; never loads anything itself.
  static T* Instance() { return s_Instance.get(); }
  static bool IsCreate() { return s_Instance != nullptr; }

 protected:
  SingletonDataAsset() = default;
  ~SingletonDataAsset() = default;

 private:
  static inline std::shared_ptr<T> s_Instance;
};

}  // namespace Varnholt
