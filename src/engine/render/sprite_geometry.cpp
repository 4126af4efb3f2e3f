#include "engine/render/sprite_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Share of the image's width and height the orientation marker covers.
constexpr float kMarkerSize = 0.25f;

// The part of a convex polygon (image space) inside the image, 0..1 on both axes.
std::vector<Vec2> ClipToImage(std::vector<Vec2> polygon) {
  const auto clipAgainst = [&polygon](auto inside, auto cross) {
    std::vector<Vec2> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Vec2 from = polygon[(i + polygon.size() - 1) % polygon.size()];
      const Vec2 to = polygon[i];
      if (inside(to)) {
        if (!inside(from)) {
          kept.push_back(cross(from, to));
        }
        kept.push_back(to);
      } else if (inside(from)) {
        kept.push_back(cross(from, to));
      }
    }
    polygon = std::move(kept);
  };
  const auto atU = [](float u) {
    return [u](Vec2 a, Vec2 b) { return Vec2::Lerp(a, b, (u - a.x) / (b.x - a.x)); };
  };
  const auto atV = [](float v) {
    return [v](Vec2 a, Vec2 b) { return Vec2::Lerp(a, b, (v - a.y) / (b.y - a.y)); };
  };
  clipAgainst([](Vec2 p) { return p.x >= 0.0f; }, atU(0.0f));
  clipAgainst([](Vec2 p) { return p.x <= 1.0f; }, atU(1.0f));
  clipAgainst([](Vec2 p) { return p.y >= 0.0f; }, atV(0.0f));
  clipAgainst([](Vec2 p) { return p.y <= 1.0f; }, atV(1.0f));
  return polygon;
}

// The orientation marker of the picture, moved by the texture offset and wrapped: up to four
// pieces, one per image corner the moved marker reaches into.
void AddMarker(std::vector<Vec2>& out, const SpriteCommand& s) {
  // Image space counts v down, the offset counts y up; the picture moves by minus the offset.
  const float du = -s.textureOffset.x - std::floor(-s.textureOffset.x);
  const float dv = s.textureOffset.y - std::floor(s.textureOffset.y);
  for (const float wrapU : {0.0f, -1.0f}) {
    for (const float wrapV : {0.0f, -1.0f}) {
      const Vec2 shift{du + wrapU, dv + wrapV};
      const std::vector<Vec2> piece =
          ClipToImage({shift, shift + Vec2{kMarkerSize, 0.0f}, shift + Vec2{0.0f, kMarkerSize}});
      for (std::size_t i = 2; i < piece.size(); ++i) {
        for (const Vec2& p : {piece[0], piece[i - 1], piece[i]}) {
          out.push_back(SpritePointToScreen(s, p.x, p.y));
        }
      }
    }
  }
}

void AddQuad(std::vector<Vec2>& out, const SpriteCommand& s, float u0, float v0, float u1,
             float v1) {
  const Vec2 a = SpritePointToScreen(s, u0, v0);
  const Vec2 b = SpritePointToScreen(s, u1, v0);
  const Vec2 c = SpritePointToScreen(s, u1, v1);
  const Vec2 d = SpritePointToScreen(s, u0, v1);
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Where a ray from the image centre at the given clockwise angle from "up" leaves the image.
Vec2 RadialEdgePoint(float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float dx = std::sin(radians);
  const float dy = -std::cos(radians);
  const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * reach, 0.5f + dy * reach};
}

void AddRadial(std::vector<Vec2>& out, const SpriteCommand& s, float amount) {
  const float end = amount * 360.0f;
  // Step through the corners (45, 135, ...) so every edge of the fan lies on the image border.
  std::vector<float> angles{0.0f};
  for (float corner = 45.0f; corner < end; corner += 90.0f) {
    angles.push_back(corner);
  }
  angles.push_back(end);
  const Vec2 centre = SpritePointToScreen(s, 0.5f, 0.5f);
  for (std::size_t i = 1; i < angles.size(); ++i) {
    const Vec2 from = RadialEdgePoint(angles[i - 1]);
    const Vec2 to = RadialEdgePoint(angles[i]);
    out.insert(out.end(), {centre, SpritePointToScreen(s, from.x, from.y),
                           SpritePointToScreen(s, to.x, to.y)});
  }
}

}  // namespace

Vec2 SpritePointToScreen(const SpriteCommand& sprite, float u, float v) {
  if (sprite.flipX) {
    u = 1.0f - u;
  }
  if (sprite.flipY) {
    v = 1.0f - v;
  }
  const float dx = (u - 0.5f) * sprite.dest.width;
  const float dy = (v - 0.5f) * sprite.dest.height;
  const float cx = sprite.dest.x + sprite.dest.width * 0.5f;
  const float cy = sprite.dest.y + sprite.dest.height * 0.5f;
  if (sprite.rotationDegrees == 0.0f) {
    return {cx + dx, cy + dy};
  }
  // With y pointing down this turns clockwise on screen.
  const float radians = sprite.rotationDegrees * std::numbers::pi_v<float> / 180.0f;
  const float cosA = std::cos(radians);
  const float sinA = std::sin(radians);
  return {cx + dx * cosA - dy * sinA, cy + dx * sinA + dy * cosA};
}

PlaceholderGeometry BuildPlaceholderGeometry(const SpriteCommand& sprite) {
  PlaceholderGeometry geometry;
  const float amount = std::clamp(sprite.fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f || sprite.dest.IsEmpty()) {
    return geometry;
  }
  if (amount >= 1.0f) {
    AddQuad(geometry.body, sprite, 0.0f, 0.0f, 1.0f, 1.0f);
    AddMarker(geometry.marker, sprite);
    return geometry;
  }
  switch (sprite.fillMethod) {
    case FillMethod::Horizontal:
      AddQuad(geometry.body, sprite, 0.0f, 0.0f, amount, 1.0f);
      break;
    case FillMethod::Vertical:
      AddQuad(geometry.body, sprite, 0.0f, 1.0f - amount, 1.0f, 1.0f);
      break;
    case FillMethod::Radial:
      AddRadial(geometry.body, sprite, amount);
      break;
  }
  return geometry;
}

}  // namespace engine
