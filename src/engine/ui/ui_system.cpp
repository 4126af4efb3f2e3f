/*
 * Lays out, draws and hit-tests the UI of a runtime through one shared walk over its canvases.
 * CollectDraws first runs the layout groups, then, like Raycast, takes the sorting roots in draw
 * order and walks each tree depth first, handing enabled graphics to a visitor with their sort key
 * and inherited state. Because both use the same walk, the hit is the matching graphic that comes
 * last in draw order. Raycast does not call UpdateLayout itself. Live systems are held in a
 * process-wide list, from which For finds the one of a runtime.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

std::vector<UiSystem*>& Systems() {
  static std::vector<UiSystem*> systems;
  return systems;
}

// Where an object sits in the scene tree, for ties in draw order: scene, then sibling indices
// from the root down. A parent's path is a prefix of its children's, so it sorts first.
std::vector<std::size_t> TreePath(const SceneObject& object) {
  std::vector<std::size_t> path;
  const SceneObject* node = &object;
  for (; node != nullptr; node = node->Parent()) {
    path.push_back(node->GetSiblingIndex());
  }
  const Runtime& runtime = object.GetRuntime();
  // Pushed last because the path is reversed. The active scene gets 0 and any other gets 1, so on
  // a tie its canvases are drawn first, behind the rest. The first child of the third root in the
  // active scene has the path {0, 2, 0}.
  path.push_back(&object.GetScene() == &runtime.GetScenes().ActiveScene() ? 0 : 1);
  std::reverse(path.begin(), path.end());
  return path;
}

int Depth(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* node = object.Parent(); node != nullptr; node = node->Parent()) {
    ++depth;
  }
  return depth;
}

}  // namespace

// Passed by value down the walk, so what a group or mask changes reaches its object's children but
// not its siblings.
struct UiSystem::WalkState {
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;  // screen, y up
};

UiSystem::UiSystem(Runtime& runtime, Vec2 screenSize) : runtime_(runtime), screenSize_(screenSize) {
  Systems().push_back(this);
}

UiSystem::~UiSystem() {
  std::erase(Systems(), this);
}

UiSystem* UiSystem::For(const Runtime& runtime) {
  const auto& systems = Systems();
  for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
    if (&(*it)->runtime_ == &runtime) {
      return *it;
    }
  }
  return nullptr;
}

void UiSystem::SetScreenSize(Vec2 size) {
  // A zero or negative size is ignored and the previous one stays.
  if (size.x > 0.0f && size.y > 0.0f) {
    screenSize_ = size;
  }
}

void UiSystem::SetMeasurer(const TextMeasurer* measurer) {
  measurer_ = measurer;
}

const TextMeasurer& UiSystem::Measurer() const {
  return measurer_ != nullptr ? *measurer_ : fixedMeasurer_;
}

Vec2 UiSystem::WorldToScreen(Vec3 world) const {
  return worldView_ != nullptr ? worldView_->WorldToScreen(world) : world.XY();
}

Vec3 UiSystem::ScreenToWorld(Vec2 screen) const {
  return worldView_ != nullptr ? worldView_->ScreenToWorld(screen) : Vec3{screen.x, screen.y};
}

namespace {

bool InWorldSpace(const RectTransform& rect) {
  const Canvas* root = rect.RootCanvas();
  return root != nullptr && root->RenderMode() == CanvasRenderMode::WorldSpace;
}

}  // namespace

Vec2 UiSystem::ScreenToLocal(const RectTransform& rect, Vec2 screenPoint) const {
  // A world-space canvas goes through the view first; the depth that comes back is dropped, as the
  // rectangle works in x and y.
  if (InWorldSpace(rect)) {
    return rect.WorldToLocal(ScreenToWorld(screenPoint).XY());
  }
  return rect.WorldToLocal(screenPoint);
}

Vec2 UiSystem::LocalToScreen(const RectTransform& rect, Vec2 local) const {
  if (InWorldSpace(rect)) {
    const Vec3 world = rect.Owner().TransformPoint({local.x, local.y, 0.0f});
    return WorldToScreen(world);
  }
  return rect.LocalToWorld(local);
}

void UiSystem::UpdateLayout() {
  std::vector<std::pair<int, LayoutGroup*>> groups;
  for (LayoutGroup* group : detail::LiveLayoutGroups()) {
    if (&group->GetRuntime() == &runtime_) {
      groups.emplace_back(Depth(group->Owner()), group);
    }
  }
  // Innermost first, so a group that sizes itself to its children is done before its parent
  // reads its size.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, group] : groups) {
    group->Rebuild();
  }
}

std::vector<Canvas*> UiSystem::SortingRootsInDrawOrder() const {
  struct Entry {
    Canvas* canvas;
    std::vector<std::size_t> path;
  };
  std::vector<Entry> entries;
  for (Canvas* canvas : detail::LiveCanvases()) {
    if (&canvas->GetRuntime() == &runtime_ && canvas->IsActiveAndEnabled() &&
        canvas->IsSortingRoot()) {
      entries.push_back({canvas, TreePath(canvas->Owner())});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->SortingLayer() != b.canvas->SortingLayer()) {
      return a.canvas->SortingLayer() < b.canvas->SortingLayer();
    }
    if (a.canvas->SortingOrder() != b.canvas->SortingOrder()) {
      return a.canvas->SortingOrder() < b.canvas->SortingOrder();
    }
    return a.path < b.path;
  });
  std::vector<Canvas*> ordered;
  ordered.reserve(entries.size());
  for (const Entry& entry : entries) {
    ordered.push_back(entry.canvas);
  }
  return ordered;
}

template <class Visit>
void UiSystem::WalkCanvas(Canvas& canvas, std::uint32_t& sequence, Visit& visit) const {
  const UiSortKey base{canvas.SortingLayer(), canvas.SortingOrder(), 0};
  std::vector<const RectTransform*> masks;
  // Each root starts with a fresh state, so groups and masks above a nested sorting canvas do not
  // affect it.
  WalkObject(canvas.Owner(), canvas, base, WalkState{}, masks, sequence, visit);
}

template <class Visit>
void UiSystem::WalkObject(SceneObject& object, const Canvas& root, const UiSortKey& base,
                          WalkState state, std::vector<const RectTransform*>& masks,
                          std::uint32_t& sequence, Visit& visit) const {
  if (!object.ActiveInHierarchy()) {
    return;
  }
  // The root itself is exempt, or its own walk would end at once.
  if (&object != &root.Owner()) {
    // A nested canvas that sorts on its own is drawn in its own turn.
    if (const auto* canvas = object.GetComponent<Canvas>();
        canvas && canvas->Enabled() && canvas->IsSortingRoot()) {
      return;
    }
  }
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect != nullptr) {
    // Must come before the graphic and the mask, as both use the rectangle's corners.
    rect->EnsureLayout();
  }
  // The group is applied before the graphic on the same object, so it fades that graphic too; an
  // alpha of 0.5 inside another 0.5 gives 0.25.
  if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled()) {
    state.alpha *= group->Alpha();
    state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
  }
  const RectMask* mask = object.GetComponent<RectMask>();
  if (mask != nullptr && !mask->Enabled()) {
    mask = nullptr;
  }
  if (rect != nullptr) {
    if (const Graphic* graphic = object.GetComponent<Graphic>(); graphic && graphic->Enabled()) {
      UiSortKey key = base;
      // The counter runs on across canvases and advances even when the visitor skips the graphic,
      // so keys are unique within a walk.
      key.sequence = sequence++;
      visit(*graphic, *rect, key, state, masks, mask);
    }
  }
  // The mask comes into force only after its own graphic has been visited, so it clips its
  // children and not itself. The clip is the upright box around the corners, which for a turned
  // mask is larger than the mask: a 100 by 100 square at 45 degrees gives about 141 by 141.
  const bool pushed = mask != nullptr && rect != nullptr;
  if (pushed) {
    const auto corners = rect->WorldCorners();
    Vec2 min{INFINITY, INFINITY};
    Vec2 max{-INFINITY, -INFINITY};
    for (const Vec3& corner : corners) {
      const Vec2 p = InWorldSpace(*rect) ? WorldToScreen(corner) : corner.XY();
      min = {std::min(min.x, p.x), std::min(min.y, p.y)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    const Rect bounds = Rect::FromMinMax(min, max);
    // Nested masks can only shrink the clip; once it is empty, CollectDraws skips the graphics
    // below.
    state.clip = state.clipped ? Rect::Intersect(state.clip, bounds) : bounds;
    state.clipped = true;
    masks.push_back(rect);
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    WalkObject(object.Child(i), root, base, state, masks, sequence, visit);
  }
  // The mask list is shared by reference, unlike the state, so it must be popped before siblings
  // are walked.
  if (pushed) {
    masks.pop_back();
  }
}

void UiSystem::CollectDraws(const std::function<void(const UiDrawItem&)>& draw) {
  UpdateLayout();
  std::uint32_t sequence = 0;
  const float screenHeight = screenSize_.y;
  auto visit = [&](const Graphic& graphic, const RectTransform& rect, const UiSortKey& key,
                   const WalkState& state, const std::vector<const RectTransform*>&,
                   const RectMask* ownMask) {
    // A mask can hide its own graphic and still clip its children, as the walk pushes the clip
    // either way.
    if (const auto* mask = dynamic_cast<const Mask*>(ownMask); mask && !mask->ShowMaskGraphic()) {
      return;
    }
    if (state.alpha <= 0.0f || (state.clipped && state.clip.IsEmpty())) {
      return;
    }
    const auto corners = rect.WorldCorners();
    const bool world = InWorldSpace(rect);
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) {
      p[i] = world ? WorldToScreen(corners[static_cast<std::size_t>(i)])
                   : corners[static_cast<std::size_t>(i)].XY();
    }
    const Vec3 scale = rect.Owner().LossyScale();
    UiDrawItem item;
    item.graphic = &graphic;
    item.flipX = scale.x < 0.0f;
    item.flipY = scale.y < 0.0f;
    // In the rectangle's own space the corners run from lower left through upper left and upper
    // right to lower right, so these are the bottom and left edges.
    const Vec2 across = p[3] - p[0];
    const Vec2 up = p[1] - p[0];
    const float width = across.Length();
    const float height = up.Length();
    const Vec2 centre = (p[0] + p[2]) * 0.5f;
    // A mirrored rectangle has its bottom edge running backwards; turning it round keeps the
    // mirror out of the angle. With an x scale of -1 the edge (-100, 0) becomes (100, 0), giving 0
    // degrees and flipX instead of 180.
    const Vec2 direction = item.flipX ? -across : across;
    const float degrees = std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
    // Counter-clockwise in y-up space is clockwise once y points down.
    item.rotationDegrees = degrees == 0.0f ? 0.0f : -degrees;
    item.rect =
        FlipY({centre.x - width * 0.5f, centre.y - height * 0.5f, width, height}, screenHeight);
    item.key = key;
    item.clipped = state.clipped;
    if (state.clipped) {
      item.clip = FlipY(state.clip, screenHeight);
    }
    item.alpha = state.alpha;
    draw(item);
  };
  for (Canvas* canvas : SortingRootsInDrawOrder()) {
    WalkCanvas(*canvas, sequence, visit);
  }
}

std::optional<UiHit> UiSystem::Raycast(Vec2 screenPoint) const {
  std::optional<UiHit> hit;
  std::uint32_t sequence = 0;
  auto visit = [&](const Graphic& graphic, const RectTransform& rect, const UiSortKey& key,
                   const WalkState& state, const std::vector<const RectTransform*>& masks,
                   const RectMask*) {
    // A skipped graphic leaves the earlier hit in place, so input passes through to what is
    // behind.
    if (!graphic.RaycastTarget() || !state.blocksRaycasts) {
      return;
    }
    const Vec2 local = ScreenToLocal(rect, screenPoint);
    if (!rect.Rect().Contains(local)) {
      return;
    }
    // Each mask is tested in its own space, so a turned mask is matched by its real shape and not
    // by its clip box.
    for (const RectTransform* mask : masks) {
      if (!mask->Rect().Contains(ScreenToLocal(*mask, screenPoint))) {
        return;
      }
    }
    // Later in the walk is drawn later, so it is in front.
    hit = UiHit{const_cast<Graphic*>(&graphic), Handle<SceneObject>(&graphic.Owner()), local, key};
  };
  for (Canvas* canvas : SortingRootsInDrawOrder()) {
    WalkCanvas(*canvas, sequence, visit);
  }
  return hit;
}

}  // namespace engine
