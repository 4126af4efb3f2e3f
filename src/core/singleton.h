#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"

namespace Varnholt {

// The name a type is looked up by: its own name without namespaces or template arguments
// ("Varnholt::Tables" gives "Tables").
std::string SimpleTypeName(const std::type_info& type);

// The first active object of that name in the objects kept across scenes or the active scene,
// searched depth first; null when there is none.
engine::SceneObject* FindActiveObject(engine::Runtime& runtime, std::string_view name);

// A component that exists once per process and survives scene changes.
template <class T>
class Singleton : public engine::Component {
 public:
  // The stored instance; else the T on an object named after T; else a new object of that
  // name with a new T. Null only when no runtime is running.
  static T* Instance() {
    if (T* stored = instance.Get())
      return stored;
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr)
      return nullptr;
    const std::string name = SimpleTypeName(typeid(T));
    T* found = nullptr;
    if (engine::SceneObject* object = FindActiveObject(*runtime, name))
      found = object->GetComponent<T>();
    if (found == nullptr)
      found = &runtime->CreateObject(name).AddComponent<T>();
    instance = engine::Handle<T>(found);
    return found;
  }

  // The stored instance only, never making one: for code that must not boot a root by asking.
  static T* Existing() { return instance.Get(); }

  // For the root, which makes its own instance from a template.
  static void SetInstance(T* made) { instance = engine::Handle<T>(made); }

  static void Destroy() {
    if (T* stored = instance.Get())
      engine::Destroy(*stored);
    instance.Reset();
  }

 protected:
  void OnCreate() override { engine::DontDestroyOnLoad(Owner()); }

 private:
  static inline engine::Handle<T> instance;
};

}  // namespace Varnholt
