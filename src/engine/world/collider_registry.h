#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/geometry/rect.h"
#include "engine/math/vector.h"

namespace engine {

// What a tapped world object hears: its own tag and where the tap landed in the world.
using ClickCallback = std::function<void(const std::string& tag, Vec2 worldPos)>;

using ColliderId = std::uint32_t;
inline constexpr ColliderId kNoCollider = 0;

// A box around the object's position: offset and size are in the object's units, scaled by
// its world scale (a mirrored scale gives the mirrored box).
struct BoxShape {
  Vec2 offset;
  Vec2 size{1.0f, 1.0f};
};

// A circle; its radius is scaled by the larger of the two scale factors.
struct CircleShape {
  Vec2 offset;
  float radius = 0.5f;
};

struct ColliderDesc {
  std::variant<BoxShape, CircleShape> shape = BoxShape{};
  Vec2 position;
  Vec2 scale{1.0f, 1.0f};
  std::string tag;
  // Higher orders are in front; between equal orders the collider added later is in front,
  // as the later-drawn sprite would be.
  int order = 0;
  ClickCallback onClick;
  // The collider drops out once this says its object is gone.
  std::function<bool()> alive;
  bool enabled = true;
};

// The world's 2D colliders for tap picking, kept apart from scene objects: whoever places an
// object registers its collider here and moves or removes it. Main thread only.
class ColliderRegistry {
 public:
  ColliderId Add(ColliderDesc desc);
  bool Remove(ColliderId id);
  bool Contains(ColliderId id) const { return Find(id) != nullptr; }
  std::size_t Count() const { return colliders_.size(); }

  void SetPosition(ColliderId id, Vec2 position);
  void SetScale(ColliderId id, Vec2 scale);
  void SetEnabled(ColliderId id, bool enabled);
  void SetOrder(ColliderId id, int order);
  void SetOnClick(ColliderId id, ClickCallback onClick);
  const ColliderDesc* Find(ColliderId id) const;
  // The world rectangle around the collider (the box itself, or the circle's square).
  std::optional<Rect> Bounds(ColliderId id) const;

  // The front-most enabled collider of a live object under the point.
  std::optional<ColliderId> Pick(Vec2 world) const;
  // A tap: the front-most collider under the point gets it, and its callback (if it has one)
  // runs with its tag and the point. A collider without a callback still takes the tap, so
  // nothing behind it is reached. True when a collider was hit.
  bool Tap(Vec2 world);

 private:
  struct Entry {
    ColliderId id;
    ColliderDesc desc;
  };

  static bool Hits(const ColliderDesc& desc, Vec2 world);
  static bool IsLive(const ColliderDesc& desc);
  ColliderDesc* FindMutable(ColliderId id);
  void PruneDead();

  std::vector<Entry> colliders_;
  ColliderId nextId_ = 1;
};

}  // namespace engine
