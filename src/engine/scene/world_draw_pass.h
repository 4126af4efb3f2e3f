#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/draw_list.h"

namespace engine {

class OrthoCamera;
class Runtime;
class Scene;
class SceneObject;
class WorldDrawable;

// How drawables of the same sorting layer and order are ordered.
enum class WorldSortAxis : std::uint8_t {
  // Lower on the screen is nearer: a guest in front of the desk behind it. By the object's
  // world y (the pivot, where a character stands).
  Y,
  // Farther from the camera (larger z) first.
  Z,
  // Scene-tree order alone.
  None,
};

struct WorldDrawOptions {
  WorldSortAxis sortAxis = WorldSortAxis::Y;
};

struct WorldDrawStats {
  std::size_t drawables = 0;  // active drawables found
  std::size_t culled = 0;     // out of view, or nothing to draw
  std::size_t drawn = 0;
};

// Draws the world as a camera sees it: walks the scenes' active objects (skipping UI canvases,
// which draw themselves), keeps the drawables in view, sorts them by sorting layer, sorting
// order, the chosen axis and tree order, and adds them to a draw list in screen pixels with
// their own layer and order as depth. Submit the world's list before the UI's. The pass keeps
// its scratch space between frames.
class WorldDrawPass {
 public:
  explicit WorldDrawPass(WorldDrawOptions options = {}) : options_(options) {}

  const WorldDrawOptions& Options() const { return options_; }
  void SetOptions(WorldDrawOptions options) { options_ = options; }

  // The active scene, then the objects kept across loads.
  WorldDrawStats Draw(const Runtime& runtime, const OrthoCamera& camera, DrawList& list);
  WorldDrawStats Draw(const Scene& scene, const OrthoCamera& camera, DrawList& list);

 private:
  struct Item {
    const WorldDrawable* drawable;
    int layer;
    int order;
    float depth;  // drawn from larger to smaller
    std::uint32_t sequence;
  };

  void Begin();
  void Collect(const Scene& scene, const OrthoCamera& camera);
  void Visit(const SceneObject& object, const OrthoCamera& camera);
  WorldDrawStats Finish(const OrthoCamera& camera, DrawList& list);

  WorldDrawOptions options_;
  std::vector<Item> items_;
  WorldDrawStats stats_;
};

}  // namespace engine
