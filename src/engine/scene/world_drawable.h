#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/geometry/rect.h"
#include "engine/math/vector.h"
#include "engine/render/color.h"
#include "engine/render/draw_list.h"
#include "engine/scene/screen_mapping.h"

namespace engine {

class SceneObject;

// Something the world pass draws for its object: sprites, skeleton placeholders, particles.
// Drawables sort by sorting layer, then sorting order, then by where their objects stand (see
// WorldDrawPass), then by their place in the scene tree.
class WorldDrawable : public Component {
 public:
  // Layers by name, in the UI's order ("Default" < "InGame" < "Page" < "Popup" < "Top").
  void SetSortingLayerName(std::string_view name);
  int SortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int layer) { sortingLayer_ = layer; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // The colour's alpha as 0..1.
  float Alpha() const;
  void SetAlpha(float alpha);  // clamped to 0..1
  // Draws in grey: the look of a locked facility.
  bool Greyscale() const { return greyscale_; }
  void SetGreyscale(bool value) { greyscale_ = value; }

  // Off for drawables that something else draws (a particle emitter under a UI canvas).
  bool DrawnByWorldPass() const { return drawnByWorldPass_; }
  void SetDrawnByWorldPass(bool value) { drawnByWorldPass_ = value; }

  // Where the drawing lies in the world; nullopt when there is nothing to draw.
  virtual std::optional<Rect> WorldBounds() const = 0;
  // Adds the drawing to the list, through the mapping of world units to pixels.
  virtual void Emit(DrawList& list, const ScreenMapping& mapping, DrawDepth depth) const = 0;

 protected:
  // The tint that gives the drawn colour, greyed when asked.
  Color TintFor(std::string_view sprite) const;

 private:
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  Color color_ = Color::White();
  bool greyscale_ = false;
  bool drawnByWorldPass_ = true;
};

// A rectangle of a given size in the object's units around a pivot at the object's position
// (pivot (0.5, 0.5): the centre; (0.5, 0): the bottom edge, where a character's feet are).
// The object's world scale stretches it and a negative scale mirrors it; its world rotation
// turns it about the pivot.
struct SpriteQuad {
  Vec2 size{1.0f, 1.0f};
  Vec2 pivot{0.5f, 0.5f};
  bool flipX = false;
  bool flipY = false;
};

// The quad placed by its object, ready for culling and drawing.
struct PlacedQuad {
  Vec2 center;            // world
  Vec2 halfSize;          // world units, unrotated, never negative
  float rotationDegrees;  // world, counter-clockwise
  bool flipX;
  bool flipY;

  Rect Bounds() const;
  // The sprite command for it, without atlas and sprite names.
  SpriteCommand ToCommand(const ScreenMapping& mapping) const;
};

PlacedQuad PlaceQuad(const SceneObject& object, const SpriteQuad& quad);

// Placeholder labels smaller than this many pixels cannot be read; they are left out.
inline constexpr float kMinLabelPixels = 7.0f;

}  // namespace engine
