#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/geometry/rect.h"
#include "engine/math/vector.h"
#include "engine/render/text_measurer.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class Runtime;
class SceneObject;

// Draw order of an item: sorting layer, sorting order, then the order of the walk.
struct UiSortKey {
  int layer = 0;
  int order = 0;
  std::uint32_t sequence = 0;

  constexpr auto operator<=>(const UiSortKey&) const = default;
};

// One visible graphic, as the walk hands it to whoever draws. Valid during the call only.
struct UiDrawItem {
  const Graphic* graphic = nullptr;  // an Image or a Text
  Rect rect;                         // the unrotated box, in screen pixels (y down)
  float rotationDegrees = 0.0f;      // clockwise on screen, about the box centre
  bool flipX = false;
  bool flipY = false;
  UiSortKey key;
  bool clipped = false;
  Rect clip;           // masks above it, intersected (valid when clipped)
  float alpha = 1.0f;  // product of the canvas groups above it; the colour's own alpha apart
};

struct UiHit {
  Graphic* graphic = nullptr;
  Handle<SceneObject> object;
  Vec2 localPoint;  // the point in the graphic's rectangle space
  UiSortKey key;
};

// How world-space canvases appear on the screen (the camera). Screen points are pixels with
// y up. Without one, world units are screen pixels.
class UiWorldView {
 public:
  virtual ~UiWorldView() = default;
  virtual Vec2 WorldToScreen(Vec3 world) const = 0;
  virtual Vec3 ScreenToWorld(Vec2 screen) const = 0;
};

// The UI of one runtime: screen size, text measuring, layout, the draw walk and hit testing.
// Screen points here are pixels with y up (origin lower-left), the space overlay canvases live
// in; FromTopLeft converts a window position.
class UiSystem {
 public:
  static constexpr Vec2 kDesignScreenSize{720.0f, 1280.0f};

  explicit UiSystem(Runtime& runtime, Vec2 screenSize = kDesignScreenSize);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The system made for a runtime, if any (the newest when there are several).
  static UiSystem* For(const Runtime& runtime);
  Runtime& GetRuntime() const { return runtime_; }

  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size);
  Vec2 FromTopLeft(Vec2 windowPoint) const {
    return {windowPoint.x, screenSize_.y - windowPoint.y};
  }

  // Null restores the fixed-advance measurer. The measurer must outlive its use here.
  void SetMeasurer(const TextMeasurer* measurer);
  const TextMeasurer& Measurer() const;
  void SetWorldView(const UiWorldView* view) { worldView_ = view; }

  Vec2 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec2 screen) const;
  // Through the canvas the rectangle belongs to (overlay: world is screen).
  Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screenPoint) const;
  Vec2 LocalToScreen(const RectTransform& rect, Vec2 local) const;

  // Runs the enabled layout groups of this runtime, innermost first.
  void UpdateLayout();
  // The canvases that draw on their own, first drawn first.
  std::vector<Canvas*> SortingRootsInDrawOrder() const;
  // Lays out, then hands every visible graphic to draw, back to front.
  void CollectDraws(const std::function<void(const UiDrawItem&)>& draw);
  // The front-most raycast target under the point, honouring draw order, masks, canvas groups
  // that do not block raycasts, and inactive objects.
  std::optional<UiHit> Raycast(Vec2 screenPoint) const;

 private:
  struct WalkState;
  template <class Visit>
  void WalkCanvas(Canvas& canvas, std::uint32_t& sequence, Visit& visit) const;
  template <class Visit>
  void WalkObject(SceneObject& object, const Canvas& root, const UiSortKey& base, WalkState state,
                  std::vector<const RectTransform*>& masks, std::uint32_t& sequence,
                  Visit& visit) const;

  Runtime& runtime_;
  Vec2 screenSize_;
  const TextMeasurer* measurer_ = nullptr;
  const UiWorldView* worldView_ = nullptr;
  FixedAdvanceTextMeasurer fixedMeasurer_;
};

}  // namespace engine
