#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace engine {

class Component;
class Runtime;
class Scene;

// A node of the scene tree: name, tag, active flag, a 2D transform (3D position, rotation
// about z in degrees, scale) and components. Owned by its parent, or by its scene when it is a
// root. Made with Scene::CreateObject, Runtime::CreateObject or CreateChild; destroyed with
// engine::Destroy at the end of the frame.
class SceneObject : public Trackable {
 public:
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Runtime& GetRuntime() const { return *runtime_; }
  Scene& GetScene() const { return *scene_; }
  Handle<SceneObject> GetHandle() { return Handle<SceneObject>(this); }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- hierarchy ---
  SceneObject* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(std::size_t index) const { return *children_.at(index); }
  SceneObject& CreateChild(std::string name);
  // A path of child names separated by '/', relative to this object.
  SceneObject* FindChild(std::string_view path) const;
  bool IsChildOf(const SceneObject& ancestor) const;
  // Moves this object under newParent (null: a root of its scene), last among its siblings.
  // keepWorld keeps its world position, rotation and scale. Refused (false, logged) for a
  // parent inside this object's own subtree or in another runtime.
  bool SetParent(SceneObject* newParent, bool keepWorld = true);
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);  // clamped to the last place
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // --- transform ---
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);
  Vec3 Position() const;
  void SetPosition(Vec3 worldPosition);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  // World scale; exact for uniform parent scales, like any 2D tree without shear.
  Vec3 LossyScale() const;
  Vec3 TransformPoint(Vec3 localPoint) const;
  Vec3 InverseTransformPoint(Vec3 worldPoint) const;

  // --- components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  // On this object; the first that is a T (derived types count).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object and its subtree, depth first. Without includeInactive, objects inactive in
  // the hierarchy are skipped (a disabled component on an active object still counts).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object, then each ancestor up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  std::size_t ComponentCount() const { return components_.size(); }

 private:
  friend class Scene;
  friend class Runtime;
  friend class Component;
  friend class SceneManager;

  SceneObject(Runtime& runtime, Scene& scene, SceneObject* parent, std::string name);

  Component& AttachComponent(std::unique_ptr<Component> component);
  std::vector<std::unique_ptr<SceneObject>>& Siblings() const;
  std::unique_ptr<SceneObject> TakeFromSiblings();
  void RefreshHierarchy();
  void SetSceneInSubtree(Scene& scene);
  void MarkWorldDirty();
  void UpdateWorld() const;

  // Teardown, driven by the runtime.
  void MarkDyingInSubtree();
  void RunDestroyCallbacksInSubtree();
  void MarkDeadInSubtree();
  void RemoveComponent(Component& component);

  template <class T>
  void CollectInChildren(bool includeInactive, std::vector<T*>& out) const;

  Runtime* runtime_;
  Scene* scene_;
  SceneObject* parent_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dying_ = false;

  Vec3 localPosition_;
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  // World values, recomputed on read after a change above. A dirty object's subtree is all
  // dirty, so marking stops early at an already-dirty node.
  mutable Vec3 worldPosition_;
  mutable float worldRotation_ = 0.0f;
  mutable Vec3 worldScale_{1.0f, 1.0f, 1.0f};
  mutable bool worldDirty_ = true;
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  AttachComponent(std::move(component));
  return added;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* found = dynamic_cast<T*>(component.get())) {
      return found;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (auto* typed = dynamic_cast<T*>(component.get())) {
      found.push_back(typed);
    }
  }
  return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) {
    return nullptr;
  }
  if (T* found = GetComponent<T>()) {
    return found;
  }
  for (const auto& child : children_) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
      return found;
    }
  }
  return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(bool includeInactive, std::vector<T*>& out) const {
  if (!includeInactive && !activeInHierarchy_) {
    return;
  }
  for (const auto& component : components_) {
    if (auto* typed = dynamic_cast<T*>(component.get())) {
      out.push_back(typed);
    }
  }
  for (const auto& child : children_) {
    child->CollectInChildren<T>(includeInactive, out);
  }
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren<T>(includeInactive, found);
  return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* node = this; node != nullptr; node = node->parent_) {
    if (!includeInactive && !node->activeInHierarchy_) {
      continue;
    }
    if (T* found = node->GetComponent<T>()) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace engine
