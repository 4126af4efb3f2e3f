/*
 * Two- and three-component float vectors that are passed and returned by value. The binary
 * operators build new vectors, and the compound ones, Distance and Lerp are written in terms of
 * them, so a change to plus, minus or times reaches those as well. Everything but the lengths and
 * distances, which need a square root, is constexpr.
 */
#pragma once

#include <cmath>

namespace engine {

// Small value vectors for positions and scales. Only what the scene tree and game code use.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  constexpr Vec2& operator*=(float s) { return *this = *this * s; }
  // Exact comparison of each component, without tolerance: results that differ by rounding are
  // unequal, and a NaN is unequal even to itself.
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // Unclamped: t outside [0, 1] extrapolates.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  // With z left out, a braced pair such as {1, 2} converts to a Vec3 at z = 0.
  constexpr Vec3(float xValue, float yValue, float zValue = 0.0f)
      : x(xValue), y(yValue), z(zValue) {}
  // Explicit, so a Vec2 does not turn into a Vec3 unnoticed.
  constexpr explicit Vec3(Vec2 v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  constexpr Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr Vec2 XY() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  // Unclamped too: from x = 10 to x = 20, t = 1.5 gives 10 + 10 * 1.5 = 25.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // Component-wise product, for scales.
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}

}  // namespace engine
