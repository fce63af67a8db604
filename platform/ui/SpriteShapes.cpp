#include "platform/ui/SpriteShapes.h"

#include <algorithm>
#include <cmath>

#include "core/Mathf.h"

namespace platform {
namespace {

using core::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};

Vector2 OnCircle(float radius, float degrees) {
  const float a = degrees * core::Mathf::Deg2Rad;
  // 0 degrees at the top, growing clockwise, as a wheel's turn is read.
  return kCentre + Vector2{std::sin(a), std::cos(a)} * radius;
}

/// The band between two radii from one angle to another, in steps of at most `step` degrees.
void AddBand(SpriteShape& shape, float inner, float outer, float from, float to, float shade, float step = 10) {
  const int pieces = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
  for (int i = 0; i < pieces; ++i) {
    const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(pieces);
    const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(pieces);
    const Vector2 i0 = OnCircle(inner, a0), i1 = OnCircle(inner, a1);
    const Vector2 o0 = OnCircle(outer, a0), o1 = OnCircle(outer, a1);
    shape.triangles.push_back({i0, o0, o1, shade});
    shape.triangles.push_back({i0, o1, i1, shade});
  }
}

/// A bar of the given half width from the centre outwards along `degrees`, `from` to `to` out.
void AddSpoke(SpriteShape& shape, float degrees, float from, float to, float halfWidth, float shade) {
  const Vector2 along = OnCircle(1, degrees) - kCentre;
  const Vector2 across{along.y, -along.x};
  const Vector2 a = kCentre + along * from - across * halfWidth, b = kCentre + along * from + across * halfWidth;
  const Vector2 c = kCentre + along * to + across * halfWidth, d = kCentre + along * to - across * halfWidth;
  shape.triangles.push_back({a, b, c, shade});
  shape.triangles.push_back({a, c, d, shade});
}

SpriteShape SteeringWheel() {
  constexpr float kRimInner = 0.39f, kRimOuter = 0.5f;
  constexpr float kMarkHalfAngle = 9;  // the light mark at the top of the rim (degrees)
  SpriteShape shape;
  AddBand(shape, kRimInner, kRimOuter, kMarkHalfAngle, 360 - kMarkHalfAngle, 1);
  AddBand(shape, kRimInner, kRimOuter, -kMarkHalfAngle, kMarkHalfAngle, 1.6f);
  for (float degrees : {90.0f, 180.0f, 270.0f}) AddSpoke(shape, degrees, 0.1f, kRimInner + 0.01f, 0.045f, 0.85f);
  AddBand(shape, 0, 0.13f, 0, 360, 0.85f, 30);
  return shape;
}

SpriteShape Arrow() {
  SpriteShape shape;
  const Vector2 tip{0.5f, 0.92f}, left{0.1f, 0.5f}, right{0.9f, 0.5f};
  shape.triangles.push_back({left, tip, right, 1});
  const Vector2 s0{0.33f, 0.08f}, s1{0.33f, 0.5f}, s2{0.67f, 0.5f}, s3{0.67f, 0.08f};
  shape.triangles.push_back({s0, s1, s2, 1});
  shape.triangles.push_back({s0, s2, s3, 1});
  return shape;
}

}  // namespace

const SpriteShape* SpriteShapes::Find(std::string_view name) {
  static const SpriteShape steeringWheel = SteeringWheel();
  static const SpriteShape arrow = Arrow();
  if (name == "SteeringWheel") return &steeringWheel;
  if (name == "Arrow") return &arrow;
  return nullptr;
}

}  // namespace platform
