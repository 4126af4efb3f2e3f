#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

enum class CanvasRenderMode : std::uint8_t {
  ScreenOverlay,  // fills the screen, drawn over the world
  WorldSpace,     // a rectangle placed in the world by its object's transform (and its scale)
};

// Sorting layers draw in this order: "Default" < "InGame" < "Page" < "Popup" < "Top". An
// unknown name draws with "Default".
int SortingLayerIndex(std::string_view name);
inline constexpr std::string_view kDefaultSortingLayer = "Default";

// The root of a tree of UI objects that is drawn together. Canvases draw by sorting layer,
// then sorting order, then place in the scene tree. A canvas inside another canvas draws as
// part of it unless it overrides sorting; then it draws by its own layer and order.
// The canvas keeps a rect transform on its object (one is added when missing).
class Canvas : public Component {
 public:
  ~Canvas() override;

  CanvasRenderMode RenderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode mode);

  const std::string& SortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name);
  int SortingLayer() const { return sortingLayer_; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }

  // Screen pixels per canvas unit. A CanvasScaler on the same object decides it when present.
  float ScaleFactor() const;
  void SetScaleFactor(float factor);

  // A root canvas is one whose parent object has no rect transform.
  bool IsRootCanvas() const;
  // The nearest enabled canvas above this one, if any.
  Canvas* ParentCanvas() const;
  // Draws on its own: a root canvas, or a nested one that overrides sorting.
  bool IsSortingRoot() const { return IsRootCanvas() || overrideSorting_ || !ParentCanvas(); }
  // The canvas whose layer and order this one draws with.
  const Canvas& SortingCanvas() const;

  // The screen size of the UI system of this canvas's runtime, or the design size.
  Vec2 ScreenSize() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenOverlay;
  std::string sortingLayerName_{kDefaultSortingLayer};
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.0f;
  bool listed_ = false;
};

namespace detail {
// Every enabled canvas of every runtime, in enable order. Main thread only.
const std::vector<Canvas*>& LiveCanvases();
}  // namespace detail

}  // namespace engine
