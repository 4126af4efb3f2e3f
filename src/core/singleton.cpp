/*
 * Supplies the two lookups behind Singleton: a type's short name, and the active object that
 * carries it. Singleton::Instance uses the name to search for an object and, when that fails, to
 * create one, so both must agree on the same spelling.
 */
#include "core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Varnholt {

std::string SimpleTypeName(const std::type_info& type) {
  int status = 0;
  // The demangled text is allocated with malloc, hence std::free as the deleter. If demangling
  // fails, the raw type name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Keep the last scope outside any template arguments, without its own arguments.
  std::size_t start = 0;
  int depth = 0;
  // Scopes count only at depth 0. For "Varnholt::Singleton<Varnholt::Tables>" start becomes 10 at
  // the first "::", the one inside the brackets is ignored, and the cut at '<' (19) leaves
  // "Singleton".
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<')
      ++depth;
    else if (name[i] == '>')
      --depth;
    else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
      start = i + 2;
  }
  const std::size_t end = name.find('<', start);
  return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

namespace {

engine::SceneObject* FindIn(engine::SceneObject& object, std::string_view name) {
  // An inactive object ends the search of its whole branch, so its children are not visited.
  if (!object.ActiveInHierarchy())
    return nullptr;
  if (object.Name() == name)
    return &object;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (engine::SceneObject* found = FindIn(object.Child(i), name))
      return found;
  }
  return nullptr;
}

engine::SceneObject* FindInScene(const engine::Scene& scene, std::string_view name) {
  for (std::size_t i = 0; i < scene.RootCount(); ++i) {
    if (engine::SceneObject* found = FindIn(scene.Root(i), name))
      return found;
  }
  return nullptr;
}

}  // namespace

engine::SceneObject* FindActiveObject(engine::Runtime& runtime, std::string_view name) {
  engine::SceneManager& scenes = runtime.GetScenes();
  // Kept objects are searched first and win over an object of the same name in the active scene.
  if (engine::SceneObject* found = FindInScene(scenes.PersistentScene(), name))
    return found;
  return FindInScene(scenes.ActiveScene(), name);
}

}  // namespace Varnholt
