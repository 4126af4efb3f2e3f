/*
 * Keeps the scene tree: links between objects, their active state, cached world transforms and
 * owned components. Each node sits in exactly one owning list, its parent's children or its
 * scene's roots, and moving it means taking it out and pushing it elsewhere. Transform setters
 * only mark the subtree dirty, and world values are rebuilt on the next read, parents first.
 * Activity changes walk down the tree at once, and the runtime calls the teardown steps at the
 * bottom in a fixed order.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// Turns counterclockwise about z and leaves z as it is: (1, 0) at 90 degrees becomes (0, 1), give
// or take rounding.
Vec3 RotateZ(Vec3 v, float degrees) {
  if (degrees == 0.0f) {
    return v;
  }
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale flattens an axis; undoing it gives 0 rather than infinity.
float SafeDivide(float value, float by) {
  return by == 0.0f ? 0.0f : value / by;
}

Vec3 SafeDivide(Vec3 value, Vec3 by) {
  return {SafeDivide(value.x, by.x), SafeDivide(value.y, by.y), SafeDivide(value.z, by.z)};
}

}  // namespace

// Takes its active state from the parent, so a child made under an inactive object starts
// inactive. The caller must still put it in the owning list.
SceneObject::SceneObject(Runtime& runtime, Scene& scene, SceneObject* parent, std::string name)
    : runtime_(&runtime),
      scene_(&scene),
      parent_(parent),
      name_(std::move(name)),
      activeInHierarchy_(parent == nullptr || parent->activeInHierarchy_) {}

SceneObject::~SceneObject() {
  MarkDead();
  // Components first: they may still look at their children while they go.
  components_.clear();
  children_.clear();
}

// Stores the object's own wish apart from the effective state. A child left on under a parent that
// is off stays inactive and comes back when the parent does.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  RefreshHierarchy();
}

void SceneObject::RefreshHierarchy() {
  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  const bool active = activeSelf_ && !dying_ && parentActive;
  // An unchanged result ends the walk, because nothing below depends on anything else here.
  if (active == activeInHierarchy_) {
    return;
  }
  activeInHierarchy_ = active;
  // By index: a callback may add components or children while this runs. Each refresh reads
  // the current state, so a visit twice does no harm.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    components_[i]->Refresh();
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    children_[i]->RefreshHierarchy();
  }
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto child =
      std::unique_ptr<SceneObject>(new SceneObject(*runtime_, *scene_, this, std::move(name)));
  // Taken before the pointer is moved. The object itself stays put on the heap, so the reference
  // holds as the list grows.
  SceneObject& created = *child;
  children_.push_back(std::move(child));
  return created;
}

// Goes down one name per pass: "TopBar/Coins" looks for "TopBar", then for "Coins" inside it. The
// first child with a matching name is followed and later ones of that name are not tried. An empty
// path gives null, not this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* node = this;
  while (node != nullptr && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (const auto& child : node->children_) {
      if (child->name_ == segment) {
        next = child.get();
        break;
      }
    }
    node = next;
  }
  return node == this ? nullptr : const_cast<SceneObject*>(node);
}

// Starts at the parent, so an object does not count as its own child.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* node = parent_; node != nullptr; node = node->parent_) {
    if (node == &ancestor) {
      return true;
    }
  }
  return false;
}

// Depends on parent_ and scene_, so both must still describe the old place when an object is about
// to be taken out.
std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() const {
  return parent_ != nullptr ? parent_->children_ : scene_->roots_;
}

// Hands ownership to the caller and leaves parent_ and scene_ as they were. Gives null if the
// object is no longer in its list.
std::unique_ptr<SceneObject> SceneObject::TakeFromSiblings() {
  auto& siblings = Siblings();
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& sibling) { return sibling.get() == this; });
  if (it == siblings.end()) {
    return nullptr;
  }
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  return self;
}

bool SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_) {
    return true;
  }
  if (dying_) {
    return false;
  }
  if (newParent != nullptr) {
    // Linking a node below itself would form a loop that owns itself and that the parent walks
    // never leave.
    if (newParent == this || newParent->IsChildOf(*this)) {
      Log().error("'{}' cannot become a child of its own subtree ('{}')", name_, newParent->name_);
      return false;
    }
    if (newParent->runtime_ != runtime_ || newParent->dying_) {
      Log().error("'{}' cannot move under '{}': another runtime or being destroyed", name_,
                  newParent->name_);
      return false;
    }
  }
  // Read while the old parent is still linked; afterwards these values could not be recovered.
  const Vec3 worldPosition = Position();
  const float worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();

  // Has to come before parent_ changes, or the search would look in the new list.
  std::unique_ptr<SceneObject> self = TakeFromSiblings();
  Scene& target = newParent != nullptr ? *newParent->scene_ : *scene_;
  parent_ = newParent;
  (newParent != nullptr ? newParent->children_ : target.roots_).push_back(std::move(self));
  if (&target != scene_) {
    SetSceneInSubtree(target);
  }
  MarkWorldDirty();
  if (keepWorld) {
    // The setters convert back through the new parent. A world x of 10 under an unrotated parent
    // at x 4 with scale 2 becomes local x 3.
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    SetLocalScale(parent_ != nullptr ? SafeDivide(worldScale, parent_->LossyScale()) : worldScale);
  }
  // The new parent may be active where the old one was not, or the reverse. Done last, so
  // callbacks see the final place and transform.
  RefreshHierarchy();
  return true;
}

std::size_t SceneObject::GetSiblingIndex() const {
  const auto& siblings = Siblings();
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) {
      return i;
    }
  }
  return 0;
}

// Shifts the siblings in between by one and keeps their order. Moving index 0 to 2 turns [A, B, C,
// D] into [B, C, A, D]; moving 3 to 1 gives [A, D, B, C].
void SceneObject::SetSiblingIndex(std::size_t index) {
  auto& siblings = Siblings();
  const std::size_t from = GetSiblingIndex();
  const std::size_t to = std::min(index, siblings.size() - 1);
  const auto base = siblings.begin();
  if (from < to) {
    std::rotate(base + static_cast<std::ptrdiff_t>(from),
                base + static_cast<std::ptrdiff_t>(from) + 1,
                base + static_cast<std::ptrdiff_t>(to) + 1);
  } else if (to < from) {
    std::rotate(base + static_cast<std::ptrdiff_t>(to), base + static_cast<std::ptrdiff_t>(from),
                base + static_cast<std::ptrdiff_t>(from) + 1);
  }
}

void SceneObject::SetAsLastSibling() {
  SetSiblingIndex(Siblings().size() - 1);
}

void SceneObject::SetSceneInSubtree(Scene& scene) {
  scene_ = &scene;
  for (const auto& child : children_) {
    child->SetSceneInSubtree(scene);
  }
}

// --- transform ---

void SceneObject::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  MarkWorldDirty();
}

void SceneObject::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkWorldDirty();
}

void SceneObject::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  MarkWorldDirty();
}

Vec3 SceneObject::Position() const {
  UpdateWorld();
  return worldPosition_;
}

void SceneObject::SetPosition(Vec3 worldPosition) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition)
                                      : worldPosition);
}

float SceneObject::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void SceneObject::SetRotation(float worldDegrees) {
  // Angles are plain sums and are not wrapped: a local 20 under a parent at 350 reads as 370.
  SetLocalRotation(parent_ != nullptr ? worldDegrees - parent_->Rotation() : worldDegrees);
}

Vec3 SceneObject::LossyScale() const {
  UpdateWorld();
  return worldScale_;
}

// Scales, then rotates, then moves. With position (5, 0), rotation 90 and scale 2, the local point
// (1, 0) lands on (5, 2).
Vec3 SceneObject::TransformPoint(Vec3 localPoint) const {
  UpdateWorld();
  return worldPosition_ + RotateZ(Vec3::Scale(worldScale_, localPoint), worldRotation_);
}

// Undoes the same steps in reverse: (5, 2) goes back to (0, 2), then (2, 0), then (1, 0). An axis
// with zero scale comes back as 0.
Vec3 SceneObject::InverseTransformPoint(Vec3 worldPoint) const {
  UpdateWorld();
  return SafeDivide(RotateZ(worldPoint - worldPosition_, -worldRotation_), worldScale_);
}

void SceneObject::MarkWorldDirty() {
  if (worldDirty_) {
    return;
  }
  worldDirty_ = true;
  for (const auto& child : children_) {
    child->MarkWorldDirty();
  }
}

void SceneObject::UpdateWorld() const {
  if (!worldDirty_) {
    return;
  }
  if (parent_ != nullptr) {
    // Must stay first: TransformPoint brings the parent up to date, which lets the next two lines
    // read its cached fields directly.
    worldPosition_ = parent_->TransformPoint(localPosition_);
    worldRotation_ = parent_->worldRotation_ + localRotation_;
    worldScale_ = Vec3::Scale(parent_->worldScale_, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldDirty_ = false;
}

// --- components ---

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  // Runs only once the owner is set and the list holds the component, since callbacks started here
  // may look for either.
  attached.Refresh();
  return attached;
}

void SceneObject::RemoveComponent(Component& component) {
  const auto it = std::find_if(components_.begin(), components_.end(),
                               [&](const auto& owned) { return owned.get() == &component; });
  if (it != components_.end()) {
    // Moved out before the erase, so the list no longer holds the component when its destructor
    // runs.
    std::unique_ptr<Component> removed = std::move(*it);
    components_.erase(it);
  }
}

// --- teardown ---

void SceneObject::MarkDyingInSubtree() {
  dying_ = true;
  for (const auto& child : children_) {
    child->MarkDyingInSubtree();
  }
}

// Children come before their parent's own components, so a parent's callback runs after those
// below it. Indexes are used because a callback may add to either list.
void SceneObject::RunDestroyCallbacksInSubtree() {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    children_[i]->RunDestroyCallbacksInSubtree();
  }
  for (std::size_t i = 0; i < components_.size(); ++i) {
    components_[i]->RunDestroyCallback();
  }
}

// Comes after the destroy callbacks, so they still run on objects and components not yet marked
// dead.
void SceneObject::MarkDeadInSubtree() {
  MarkDead();
  for (const auto& component : components_) {
    component->Kill();
  }
  for (const auto& child : children_) {
    child->MarkDeadInSubtree();
  }
}

}  // namespace engine
