/*
 * Turns a scroll rect into a pager. LayOutPages sizes and places the pages on every LateUpdate, so
 * resizes and added or hidden children are picked up. ChangePage and the end of a drag both go
 * through StartSnap, which records the glide's two ends and reports the new page; LateUpdate then
 * moves the content until the time is up. While a glide runs, the base class's own movement is
 * skipped.
 */
#include "engine/ui/scroll/page_scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Starts fast and slows to a stop: halfway through the time, 0.875 of the way is done.
float EaseOutCubic(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}

}  // namespace

void PageScrollSnap::OnCreate() {
  ScrollRect::OnCreate();
  SetHorizontal(true);
  SetVertical(false);
}

// Inactive children are left out here and in LayOutPages, so hiding a page lowers the index of
// those after it.
int PageScrollSnap::PageCount() const {
  const RectTransform* content = Content();
  if (content == nullptr) {
    return 0;
  }
  int count = 0;
  const SceneObject& object = content->Owner();
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (object.Child(i).ActiveSelf()) {
      ++count;
    }
  }
  return count;
}

float PageScrollSnap::PageWidth() const {
  const RectTransform* viewport = Viewport();
  return viewport != nullptr ? viewport->Size().x : 0.0f;
}

void PageScrollSnap::LayOutPages() {
  RectTransform* content = Content();
  const RectTransform* viewport = Viewport();
  if (content == nullptr || viewport == nullptr) {
    return;
  }
  const Vec2 view = viewport->Size();
  const SceneObject& object = content->Owner();
  int index = 0;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    SceneObject& child = object.Child(i);
    if (!child.ActiveSelf()) {
      continue;
    }
    RectTransform& page = EnsureRectTransform(child);
    const Vec2 left{0.0f, 0.5f};
    // Values are written only when they differ, because this runs each frame and every setter
    // marks the rectangle dirty.
    if (page.AnchorMin() != left || page.AnchorMax() != left) {
      page.SetAnchors(left, left);
    }
    if (page.SizeDelta() != view) {
      page.SetSizeDelta(view);
    }
    // In a 300 × 200 view, page 1 with a centred pivot sits at x = 450 and so covers 300 to 600.
    const Vec2 position{view.x * (static_cast<float>(index) + page.Pivot().x),
                        (page.Pivot().y - 0.5f) * view.y};
    if (page.AnchoredPosition() != position) {
      page.SetAnchoredPosition(position);
    }
    ++index;
  }
  const float width = view.x * static_cast<float>(index);
  if (content->Size().x != width) {
    content->SetSizeWithCurrentAnchors(UiAxis::Horizontal, width);
  }
}

// Works by the shift still needed, so the content's anchors and pivot don't matter. With pages 300
// wide and both left edges at -150, page 2 wants the content's edge at -750, which is 600 left of
// the current position.
float PageScrollSnap::PositionOf(int page) const {
  const RectTransform* content = Content();
  if (content == nullptr) {
    return 0.0f;
  }
  const Bounds bounds = CurrentBounds();
  const float wantedMin = bounds.view.x - PageWidth() * static_cast<float>(page);
  return content->AnchoredPosition().x + (wantedMin - bounds.content.x);
}

// Pages scrolled past, with fractions: 1.4 lies between pages 1 and 2.
float PageScrollSnap::CurrentFraction() const {
  const float width = PageWidth();
  if (width <= 0.0f) {
    return 0.0f;
  }
  const Bounds bounds = CurrentBounds();
  return (bounds.view.x - bounds.content.x) / width;
}

void PageScrollSnap::StartSnap(int page) {
  RectTransform* content = Content();
  if (content == nullptr) {
    return;
  }
  StopMovement();
  snapFrom_ = content->AnchoredPosition().x;
  snapTo_ = PositionOf(page);
  snapTime_ = 0.0f;
  snapping_ = snapFrom_ != snapTo_;
  // The change is reported as the glide starts, not when it arrives.
  if (page != currentPage_) {
    currentPage_ = page;
    onPageChanged_.Invoke(page);
  }
}

void PageScrollSnap::ChangePage(int page) {
  LayOutPages();
  if (page < 0 || page >= PageCount()) {
    return;
  }
  StartSnap(page);
}

void PageScrollSnap::AddPage(SceneObject& page) {
  RectTransform* content = Content();
  if (content == nullptr) {
    return;
  }
  page.SetParent(&content->Owner(), false);
  LayOutPages();
}

std::vector<Handle<SceneObject>> PageScrollSnap::RemoveAllPages() {
  std::vector<Handle<SceneObject>> removed;
  RectTransform* content = Content();
  if (content == nullptr) {
    return removed;
  }
  SceneObject& object = content->Owner();
  while (object.ChildCount() > 0) {
    // Taking the last child each time leaves the other indexes alone; the reverse below restores
    // page order. Inactive children are removed too.
    SceneObject& page = object.Child(object.ChildCount() - 1);
    removed.push_back(page.GetHandle());
    page.SetParent(nullptr, false);
  }
  std::reverse(removed.begin(), removed.end());
  snapping_ = false;
  currentPage_ = 0;
  LayOutPages();
  return removed;
}

void PageScrollSnap::OnBeginDrag(PointerEventData& event) {
  snapping_ = false;
  // If a glide was running, this is already the page it was heading for.
  dragStartPage_ = currentPage_;
  ScrollRect::OnBeginDrag(event);
  onDragState_.Invoke(true);
}

void PageScrollSnap::OnEndDrag(PointerEventData& event) {
  const float speed = Velocity().x;
  ScrollRect::OnEndDrag(event);
  const int count = PageCount();
  if (count > 0) {
    int page = static_cast<int>(std::lround(CurrentFraction()));
    // A flick counts only if the drag itself didn't change the nearest page: released at 0.2 with
    // speed -600 it goes from page 0 to 1, while 0.6 already rounds to 1 and gets no extra step.
    if (page == dragStartPage_ && std::fabs(speed) > kFlickSpeed) {
      // The content moving left brings the next page in.
      page += speed < 0.0f ? 1 : -1;
    }
    StartSnap(std::clamp(page, 0, count - 1));
  }
  onDragState_.Invoke(false);
}

void PageScrollSnap::LateUpdate(float deltaTime) {
  LayOutPages();
  if (!snapping_) {
    // Inertia and elastic pull run only without a glide, as they would move the content off its
    // path.
    ScrollRect::LateUpdate(deltaTime);
    return;
  }
  RectTransform* content = Content();
  if (content == nullptr) {
    snapping_ = false;
    return;
  }
  snapTime_ += GetRuntime().GetTime().unscaledDeltaTime;
  const float t = std::min(1.0f, snapTime_ / kSnapSeconds);
  const float x = snapFrom_ + (snapTo_ - snapFrom_) * EaseOutCubic(t);
  content->SetAnchoredPosition({x, content->AnchoredPosition().y});
  if (t >= 1.0f) {
    snapping_ = false;
  }
  ReportIfMoved();
}

}  // namespace engine
