/*
 * Keeps a list of box and circle colliders and finds which one a world point lands on. Callers
 * hold ids and change entries through the setters, which do nothing for an unknown id. A tap first
 * drops colliders whose owner is gone, then picks the topmost hit and runs its callback. Bounds
 * and hit tests share the same shape helpers, so position, offset and scale mean the same in both.
 */
#include "engine/world/collider_registry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

Rect BoxRect(const BoxShape& box, Vec2 position, Vec2 scale) {
  const Vec2 a = {position.x + (box.offset.x - box.size.x * 0.5f) * scale.x,
                  position.y + (box.offset.y - box.size.y * 0.5f) * scale.y};
  const Vec2 b = {position.x + (box.offset.x + box.size.x * 0.5f) * scale.x,
                  position.y + (box.offset.y + box.size.y * 0.5f) * scale.y};
  // A negative scale swaps the corners, so they are sorted again. With position 10, offset 1, size
  // 2 and scale -1, a.x is 10 and b.x is 8, giving 8..10.
  return Rect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                          {std::max(a.x, b.x), std::max(a.y, b.y)});
}

Vec2 CircleCenter(const CircleShape& c, Vec2 position, Vec2 scale) {
  return {position.x + c.offset.x * scale.x, position.y + c.offset.y * scale.y};
}

float CircleRadius(const CircleShape& c, Vec2 scale) {
  // A circle stays a circle under uneven scale by taking the larger factor, sign ignored: radius 2
  // at scale (-3, 1) becomes 6.
  return c.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

}  // namespace

ColliderId ColliderRegistry::Add(ColliderDesc desc) {
  PruneDead();
  // Ids count upwards and are not handed out again after a removal, so an old id does not come to
  // name a newer collider.
  const ColliderId id = nextId_++;
  colliders_.push_back(Entry{id, std::move(desc)});
  return id;
}

bool ColliderRegistry::Remove(ColliderId id) {
  const auto it = std::find_if(colliders_.begin(), colliders_.end(),
                               [id](const Entry& e) { return e.id == id; });
  if (it == colliders_.end()) {
    return false;
  }
  colliders_.erase(it);
  return true;
}

// The pointer leads into the list itself, so use it at once: adding or removing a collider can
// leave it dangling.
ColliderDesc* ColliderRegistry::FindMutable(ColliderId id) {
  for (Entry& e : colliders_) {
    if (e.id == id) {
      return &e.desc;
    }
  }
  return nullptr;
}

const ColliderDesc* ColliderRegistry::Find(ColliderId id) const {
  for (const Entry& e : colliders_) {
    if (e.id == id) {
      return &e.desc;
    }
  }
  return nullptr;
}

void ColliderRegistry::SetPosition(ColliderId id, Vec2 position) {
  if (ColliderDesc* d = FindMutable(id)) {
    d->position = position;
  }
}

void ColliderRegistry::SetScale(ColliderId id, Vec2 scale) {
  if (ColliderDesc* d = FindMutable(id)) {
    d->scale = scale;
  }
}

void ColliderRegistry::SetEnabled(ColliderId id, bool enabled) {
  if (ColliderDesc* d = FindMutable(id)) {
    d->enabled = enabled;
  }
}

void ColliderRegistry::SetOrder(ColliderId id, int order) {
  if (ColliderDesc* d = FindMutable(id)) {
    d->order = order;
  }
}

void ColliderRegistry::SetOnClick(ColliderId id, ClickCallback onClick) {
  if (ColliderDesc* d = FindMutable(id)) {
    d->onClick = std::move(onClick);
  }
}

std::optional<Rect> ColliderRegistry::Bounds(ColliderId id) const {
  const ColliderDesc* d = Find(id);
  if (d == nullptr) {
    return std::nullopt;
  }
  if (const auto* box = std::get_if<BoxShape>(&d->shape)) {
    return BoxRect(*box, d->position, d->scale);
  }
  const auto& circle = std::get<CircleShape>(d->shape);
  const float r = CircleRadius(circle, d->scale);
  return Rect::FromCenter(CircleCenter(circle, d->position, d->scale), {r, r});
}

bool ColliderRegistry::Hits(const ColliderDesc& desc, Vec2 world) {
  if (const auto* box = std::get_if<BoxShape>(&desc.shape)) {
    return BoxRect(*box, desc.position, desc.scale).ContainsWithEdges(world);
  }
  const auto& circle = std::get<CircleShape>(desc.shape);
  const Vec2 d = world - CircleCenter(circle, desc.position, desc.scale);
  const float r = CircleRadius(circle, desc.scale);
  // Compares squares to spare a square root, and the rim counts as a hit: at radius 5, an offset
  // of (3, 4) gives 25 <= 25.
  return d.x * d.x + d.y * d.y <= r * r;
}

bool ColliderRegistry::IsLive(const ColliderDesc& desc) {
  // A collider without an alive callback counts as live until it is removed.
  return !desc.alive || desc.alive();
}

std::optional<ColliderId> ColliderRegistry::Pick(Vec2 world) const {
  const Entry* best = nullptr;
  for (const Entry& e : colliders_) {
    // Later entries win ties, so ">=" keeps the newest of equal orders.
    if (e.desc.enabled && (best == nullptr || e.desc.order >= best->desc.order) &&
        Hits(e.desc, world) && IsLive(e.desc)) {
      best = &e;
    }
  }
  if (best == nullptr) {
    return std::nullopt;
  }
  return best->id;
}

bool ColliderRegistry::Tap(Vec2 world) {
  PruneDead();
  const std::optional<ColliderId> hit = Pick(world);
  if (!hit) {
    return false;
  }
  const ColliderDesc& desc = *Find(*hit);
  if (desc.onClick) {
    // Copies: the callback may remove or re-register colliders.
    const ClickCallback callback = desc.onClick;
    const std::string tag = desc.tag;
    callback(tag, world);
  }
  // A collider without a callback still takes the tap, hiding whatever lies beneath it.
  return true;
}

void ColliderRegistry::PruneDead() {
  // The alive callbacks run while the list is being compacted, so they must not add or remove
  // colliders.
  std::erase_if(colliders_, [](const Entry& e) { return !IsLive(e.desc); });
}

}  // namespace engine
