/*
 * Gathers the visible drawables of one or two scenes, sorts them and has each add itself to a draw
 * list. Begin must reset the items and counts first, Collect may then run several times, and
 * Finish sorts everything together, so objects from different scenes can interleave. Items hold
 * plain pointers, so the drawables must stay alive from Collect to Finish.
 */
#include "engine/scene/world_draw_pass.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/scene/world_drawable.h"
#include "engine/ui/canvas.h"
#include "engine/world/ortho_camera.h"

namespace engine {

WorldDrawStats WorldDrawPass::Draw(const Runtime& runtime, const OrthoCamera& camera,
                                   DrawList& list) {
  Begin();
  const SceneManager& scenes = runtime.GetScenes();
  Collect(scenes.ActiveScene(), camera);
  Collect(scenes.PersistentScene(), camera);
  return Finish(camera, list);
}

WorldDrawStats WorldDrawPass::Draw(const Scene& scene, const OrthoCamera& camera, DrawList& list) {
  Begin();
  Collect(scene, camera);
  return Finish(camera, list);
}

void WorldDrawPass::Begin() {
  items_.clear();
  stats_ = {};
}

void WorldDrawPass::Collect(const Scene& scene, const OrthoCamera& camera) {
  for (std::size_t i = 0; i < scene.RootCount(); ++i) {
    Visit(scene.Root(i), camera);
  }
}

void WorldDrawPass::Visit(const SceneObject& object, const OrthoCamera& camera) {
  if (!object.ActiveInHierarchy()) {
    return;
  }
  // What sits under a canvas is the UI walker's to draw.
  if (object.GetComponent<Canvas>() != nullptr) {
    return;
  }
  for (const WorldDrawable* drawable : object.GetComponents<WorldDrawable>()) {
    if (!drawable->IsActiveAndEnabled() || !drawable->DrawnByWorldPass()) {
      continue;
    }
    // Counted before culling, so at the end this equals culled plus drawn.
    ++stats_.drawables;
    const auto bounds = drawable->WorldBounds();
    if (!bounds || !camera.IsVisible(*bounds)) {
      ++stats_.culled;
      continue;
    }
    const Vec3 position = object.Position();
    float depth = 0.0f;
    if (options_.sortAxis == WorldSortAxis::Y) {
      depth = position.y;
    } else if (options_.sortAxis == WorldSortAxis::Z) {
      depth = position.z;
    }
    items_.push_back({drawable, drawable->SortingLayer(), drawable->SortingOrder(), depth,
                      static_cast<std::uint32_t>(items_.size())});
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    Visit(object.Child(i), camera);
  }
}

WorldDrawStats WorldDrawPass::Finish(const OrthoCamera& camera, DrawList& list) {
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) {
      return a.layer < b.layer;
    }
    if (a.order != b.order) {
      return a.order < b.order;
    }
    // Larger first: on the Y axis an object at y 3 is drawn before one at y 1, which then covers
    // it.
    if (a.depth != b.depth) {
      return a.depth > b.depth;
    }
    // std::sort is not stable, so the visiting order is compared explicitly to give ties a fixed
    // result.
    return a.sequence < b.sequence;
  });
  const ScreenMapping mapping = ScreenMapping::FromCamera(camera);
  for (const Item& item : items_) {
    // The axis depth is not passed on; among items of equal layer and order it reaches the list
    // only as the order of these calls.
    item.drawable->Emit(list, mapping, {item.layer, item.order});
  }
  stats_.drawn = items_.size();
  return stats_;
}

}  // namespace engine
