#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/world_drawable.h"

namespace engine {

class SceneObject;

// A picture of an object with its children, taken once: the sprites they showed and where, at
// their world size, drawn together around this renderer's object. What the pictured objects do
// afterwards (hide, move, change sprite) does not change the picture.
class SnapshotRenderer : public WorldDrawable {
 public:
  struct Part {
    std::string atlas;
    std::string sprite;
    PlacedQuad quad;  // its centre relative to the pictured object's position
    Color color = Color::White();
  };

  // Pictures target and its active children: each drawn sprite, in the order the world pass
  // draws them (sorting layer, then order, then the scene tree). Replaces an earlier picture.
  void Capture(const SceneObject& target);
  void Clear() { parts_.clear(); }
  bool Empty() const { return parts_.empty(); }
  const std::vector<Part>& Parts() const { return parts_; }

  std::optional<Rect> WorldBounds() const override;
  void Emit(DrawList& list, const ScreenMapping& mapping, DrawDepth depth) const override;

 private:
  PlacedQuad Placed(const Part& part) const;
  std::vector<Part> parts_;
};

}  // namespace engine
