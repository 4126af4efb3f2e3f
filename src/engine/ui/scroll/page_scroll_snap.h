#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/ui_event.h"

namespace engine {

class SceneObject;

// A horizontal carousel: each child of the content is a page as wide as the viewport, laid
// side by side from the left. A release settles on the nearest page, or on the next one in the
// direction of a flick; ChangePage glides there. The glide eases out (cubic) over
// kSnapSeconds of unscaled time.
class PageScrollSnap : public ScrollRect {
 public:
  static constexpr float kSnapSeconds = 0.25f;
  // A release faster than this (canvas units per second) turns the page even when the drag
  // was short.
  static constexpr float kFlickSpeed = 400.0f;

  int CurrentPage() const { return currentPage_; }
  int PageCount() const;
  // Glides to the page and reports the change; a page out of range is ignored.
  void ChangePage(int page);

  // The page goes last; it becomes a child of the content.
  void AddPage(SceneObject& page);
  // Takes every page out of the content (they become roots of their scene) and returns them,
  // for the caller to destroy or reuse.
  std::vector<Handle<SceneObject>> RemoveAllPages();

  UiEvent<int>& OnPageChanged() { return onPageChanged_; }
  // true when a drag starts, false when it ends.
  UiEvent<bool>& OnDragStateChanged() { return onDragState_; }

  bool IsSnapping() const { return snapping_; }

  void OnBeginDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;

 protected:
  void OnCreate() override;
  void LateUpdate(float deltaTime) override;

 private:
  void LayOutPages();
  float PageWidth() const;
  // The content position that shows the page.
  float PositionOf(int page) const;
  float CurrentFraction() const;
  void StartSnap(int page);

  int currentPage_ = 0;
  int dragStartPage_ = 0;
  bool snapping_ = false;
  float snapFrom_ = 0.0f;
  float snapTo_ = 0.0f;
  float snapTime_ = 0.0f;
  UiEvent<int> onPageChanged_;
  UiEvent<bool> onDragState_;
};

}  // namespace engine
