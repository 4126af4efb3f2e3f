/*
 * Keeps the list of enabled canvases and answers how each one sorts and scales. OnEnable and
 * OnDisable add and remove the canvas, with listed_ guarding against double entries. Sorting and
 * scale are worked out on request by walking parents or asking a scaler, so changes in the scene
 * tree need no notification here.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <array>

#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// The position in this array is the layer's draw rank, so reordering the names changes what covers
// what.
constexpr std::array<std::string_view, 5> kSortingLayers{"Default", "InGame", "Page", "Popup",
                                                         "Top"};

std::vector<Canvas*>& Live() {
  static std::vector<Canvas*> live;
  return live;
}

}  // namespace

namespace detail {
const std::vector<Canvas*>& LiveCanvases() {
  return Live();
}
}  // namespace detail

int SortingLayerIndex(std::string_view name) {
  const auto it = std::find(kSortingLayers.begin(), kSortingLayers.end(), name);
  return it == kSortingLayers.end() ? 0 : static_cast<int>(it - kSortingLayers.begin());
}

// Covers a canvas destroyed while still listed, which would leave a dangling pointer in the list.
Canvas::~Canvas() {
  if (listed_) {
    std::erase(Live(), this);
  }
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
  renderMode_ = mode;
  if (auto* rect = Owner().GetComponent<RectTransform>()) {
    rect->MarkDirty();
  }
}

void Canvas::SetSortingLayerName(std::string name) {
  sortingLayer_ = SortingLayerIndex(name);
  // Index 0 means either the default layer or an unknown name, so the name is compared to tell
  // them apart. An unknown name is still stored and returned as given.
  if (sortingLayer_ == 0 && name != kDefaultSortingLayer) {
    Log().warn("Canvas '{}': unknown sorting layer '{}', drawn with '{}'", Owner().Name(), name,
               kDefaultSortingLayer);
  }
  sortingLayerName_ = std::move(name);
}

float Canvas::ScaleFactor() const {
  // A disabled scaler is ignored and the canvas's own factor applies again.
  if (const auto* scaler = Owner().GetComponent<CanvasScaler>(); scaler && scaler->Enabled()) {
    return scaler->ScaleFor(ScreenSize());
  }
  return scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
  // Zero, negative and NaN factors are dropped and the previous one stays.
  if (factor > 0.0f) {
    scaleFactor_ = factor;
  }
}

bool Canvas::IsRootCanvas() const {
  const auto* rect = Owner().GetComponent<RectTransform>();
  return rect == nullptr || rect->ParentRect() == nullptr;
}

Canvas* Canvas::ParentCanvas() const {
  for (const SceneObject* node = Owner().Parent(); node != nullptr; node = node->Parent()) {
    for (Canvas* canvas : node->GetComponents<Canvas>()) {
      if (canvas->Enabled()) {
        return canvas;
      }
    }
  }
  return nullptr;
}

const Canvas& Canvas::SortingCanvas() const {
  const Canvas* canvas = this;
  // ParentCanvas cannot be null inside the loop, because a canvas without an enabled parent canvas
  // already counts as a sorting root.
  while (!canvas->IsSortingRoot()) {
    canvas = canvas->ParentCanvas();
  }
  return *canvas;
}

Vec2 Canvas::ScreenSize() const {
  if (const UiSystem* system = UiSystem::For(GetRuntime())) {
    return system->ScreenSize();
  }
  return UiSystem::kDesignScreenSize;
}

void Canvas::OnCreate() {
  RectTransform& rect = EnsureRectTransform(Owner());
  rect.drivingCanvas_ = Handle<Canvas>(this);
  rect.MarkDirty();
}

void Canvas::OnEnable() {
  if (!listed_) {
    Live().push_back(this);
    listed_ = true;
  }
}

void Canvas::OnDisable() {
  if (listed_) {
    std::erase(Live(), this);
    listed_ = false;
  }
}

}  // namespace engine
