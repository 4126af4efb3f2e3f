/*
 * Stores copies of the sprites under an object and redraws them around its own object. Capture
 * filters, sorts and stores the parts relative to the target; WorldBounds and Emit add this
 * object's current position through Placed, so moving the object moves the whole picture.
 */
#include "engine/scene/snapshot_renderer.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/scene/sprite_renderer.h"

namespace engine {

void SnapshotRenderer::Capture(const SceneObject& target) {
  parts_.clear();
  std::vector<const SpriteRenderer*> drawn;
  for (const SpriteRenderer* renderer : target.GetComponentsInChildren<SpriteRenderer>()) {
    if (renderer->Enabled() && renderer->WorldBounds().has_value()) {
      drawn.push_back(renderer);
    }
  }
  // The tree order breaks ties, as in the world pass.
  std::stable_sort(
      drawn.begin(), drawn.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return a->SortingLayer() != b->SortingLayer() ? a->SortingLayer() < b->SortingLayer()
                                                      : a->SortingOrder() < b->SortingOrder();
      });
  // With the target at (10, 4), a sprite centred at (11, 4) is stored at (1, 0); shown from an
  // object at (2, 2) it is drawn at (3, 2).
  const Vec2 origin = target.Position().XY();
  for (const SpriteRenderer* renderer : drawn) {
    PlacedQuad quad = PlaceQuad(renderer->Owner(), renderer->Quad());
    quad.center = quad.center - origin;
    parts_.push_back({renderer->Atlas(), renderer->Sprite(), quad, renderer->GetColor()});
  }
}

// Only the position of this object is added; its rotation and scale do not affect the parts.
PlacedQuad SnapshotRenderer::Placed(const Part& part) const {
  PlacedQuad quad = part.quad;
  quad.center = quad.center + Owner().Position().XY();
  return quad;
}

std::optional<Rect> SnapshotRenderer::WorldBounds() const {
  if (parts_.empty() || GetColor().ToBytes().a == 0) {
    return std::nullopt;
  }
  Rect bounds = Placed(parts_.front()).Bounds();
  for (const Part& part : parts_) {
    const Rect more = Placed(part).Bounds();
    const float xMin = std::min(bounds.x, more.x);
    const float yMin = std::min(bounds.y, more.y);
    const float xMax = std::max(bounds.XMax(), more.XMax());
    const float yMax = std::max(bounds.YMax(), more.YMax());
    bounds = Rect{xMin, yMin, xMax - xMin, yMax - yMin};
  }
  return bounds;
}

void SnapshotRenderer::Emit(DrawList& list, const ScreenMapping& mapping, DrawDepth depth) const {
  // The parts share one depth, so overlaps rest on the order in which Capture stored them.
  for (const Part& part : parts_) {
    SpriteCommand command = Placed(part).ToCommand(mapping);
    command.atlas = part.atlas;
    command.sprite = part.sprite;
    // The picture's own colour and grey over the colours it was taken with.
    command.tint = part.color.Modulate(TintFor(part.sprite));
    list.AddSprite(depth, std::move(command));
  }
}

}  // namespace engine
