#include "platform/ui/SpriteShapes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "core/Mathf.h"

namespace platform {
namespace {

using core::Vector2;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr int kMaxRoundedPercent = 49;

Vector2 OnCircle(Vector2 centre, float radius, float degrees) {
  const float a = degrees * core::Mathf::Deg2Rad;
  // 0 degrees at the top, growing clockwise, as a wheel's turn is read.
  return centre + Vector2{std::sin(a), std::cos(a)} * radius;
}
Vector2 OnCircle(float radius, float degrees) { return OnCircle(kCentre, radius, degrees); }

/// The band between two radii about `centre` from one angle to another, in steps of at
/// most `step` degrees. An inner radius of 0 makes a disc or a slice of one.
void AddBand(SpriteShape& shape, Vector2 centre, float inner, float outer, float from, float to, float shade,
             float step = 10) {
  const int pieces = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
  for (int i = 0; i < pieces; ++i) {
    const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(pieces);
    const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(pieces);
    const Vector2 o0 = OnCircle(centre, outer, a0), o1 = OnCircle(centre, outer, a1);
    if (inner <= 0) {
      shape.triangles.push_back({centre, o0, o1, shade});
      continue;
    }
    const Vector2 i0 = OnCircle(centre, inner, a0), i1 = OnCircle(centre, inner, a1);
    shape.triangles.push_back({i0, o0, o1, shade});
    shape.triangles.push_back({i0, o1, i1, shade});
  }
}
void AddBand(SpriteShape& shape, float inner, float outer, float from, float to, float shade, float step = 10) {
  AddBand(shape, kCentre, inner, outer, from, to, shade, step);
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

/// An upright rectangle from (x0, y0) to (x1, y1).
void AddBox(SpriteShape& shape, float x0, float y0, float x1, float y1, float shade = 1) {
  shape.triangles.push_back({{x0, y0}, {x0, y1}, {x1, y1}, shade});
  shape.triangles.push_back({{x0, y0}, {x1, y1}, {x1, y0}, shade});
}

/// A straight stroke from `a` to `b`, `halfWidth` to each side.
void AddStroke(SpriteShape& shape, Vector2 a, Vector2 b, float halfWidth, float shade = 1) {
  const Vector2 along = (b - a).normalized();
  const Vector2 across = Vector2{-along.y, along.x} * halfWidth;
  shape.triangles.push_back({a - across, a + across, b + across, shade});
  shape.triangles.push_back({a - across, b + across, b - across, shade});
}

void AddTriangle(SpriteShape& shape, Vector2 a, Vector2 b, Vector2 c, float shade = 1) {
  shape.triangles.push_back({a, b, c, shade});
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
  AddTriangle(shape, {0.1f, 0.5f}, {0.5f, 0.92f}, {0.9f, 0.5f});
  AddBox(shape, 0.33f, 0.08f, 0.67f, 0.5f);
  return shape;
}

SpriteShape Pause() {
  SpriteShape shape;
  AddBox(shape, 0.22f, 0.14f, 0.41f, 0.86f);
  AddBox(shape, 0.59f, 0.14f, 0.78f, 0.86f);
  return shape;
}

SpriteShape Cog() {
  SpriteShape shape;
  AddBand(shape, 0.15f, 0.34f, 0, 360, 1);
  for (int tooth = 0; tooth < 8; ++tooth) AddSpoke(shape, 45.0f * static_cast<float>(tooth), 0.3f, 0.48f, 0.07f, 1);
  return shape;
}

SpriteShape Camera() {
  SpriteShape shape;
  AddBox(shape, 0.06f, 0.18f, 0.94f, 0.72f);
  AddBox(shape, 0.32f, 0.72f, 0.6f, 0.84f);  // the viewfinder's hump
  const Vector2 lens{0.5f, 0.45f};
  AddBand(shape, lens, 0.15f, 0.21f, 0, 360, 0.45f, 20);  // a dark ring round the glass
  AddBand(shape, lens, 0, 0.15f, 0, 360, 1, 20);
  return shape;
}

/// An eye: the lids as two arcs meeting at the corners, the iris and a light in it.
SpriteShape Eye() {
  SpriteShape shape;
  // Each lid is an arc of a large circle, so the eye is an almond, not a ring.
  AddBand(shape, {0.5f, 0.27f}, 0.34f, 0.4f, -55, 55, 1, 5);
  AddBand(shape, {0.5f, 0.73f}, 0.34f, 0.4f, 125, 235, 1, 5);
  AddBand(shape, kCentre, 0, 0.13f, 0, 360, 1, 20);
  AddBand(shape, {0.54f, 0.54f}, 0, 0.04f, 0, 360, 0.35f, 30);
  return shape;
}

SpriteShape Next() {
  SpriteShape shape;
  AddTriangle(shape, {0.2f, 0.14f}, {0.2f, 0.86f}, {0.68f, 0.5f});
  AddBox(shape, 0.7f, 0.14f, 0.82f, 0.86f);
  return shape;
}

SpriteShape Skip() {
  SpriteShape shape;
  AddTriangle(shape, {0.1f, 0.2f}, {0.1f, 0.8f}, {0.44f, 0.5f});
  AddTriangle(shape, {0.44f, 0.2f}, {0.44f, 0.8f}, {0.78f, 0.5f});
  AddBox(shape, 0.79f, 0.2f, 0.9f, 0.8f);
  return shape;
}

SpriteShape Home() {
  SpriteShape shape;
  AddTriangle(shape, {0.06f, 0.5f}, {0.5f, 0.9f}, {0.94f, 0.5f});
  // The walls round a door.
  AddBox(shape, 0.2f, 0.1f, 0.41f, 0.5f);
  AddBox(shape, 0.59f, 0.1f, 0.8f, 0.5f);
  AddBox(shape, 0.41f, 0.34f, 0.59f, 0.5f);
  return shape;
}

SpriteShape Replay() {
  SpriteShape shape;
  constexpr float kRadius = 0.3f, kHalfWidth = 0.065f;
  constexpr float kEnd = 320;  // where the arrow's head sits (degrees clockwise from the top)
  AddBand(shape, kRadius - kHalfWidth, kRadius + kHalfWidth, 40, kEnd, 1);
  // The head points on round the circle, clockwise.
  AddTriangle(shape, OnCircle(kRadius - 0.15f, kEnd), OnCircle(kRadius + 0.15f, kEnd), OnCircle(kRadius, kEnd + 40));
  return shape;
}

SpriteShape Lock() {
  SpriteShape shape;
  const Vector2 bow{0.5f, 0.6f};
  AddBand(shape, bow, 0.15f, 0.24f, -90, 90, 1);  // the shackle's arch
  AddBox(shape, 0.26f, 0.5f, 0.35f, 0.6f);
  AddBox(shape, 0.65f, 0.5f, 0.74f, 0.6f);
  AddBox(shape, 0.18f, 0.08f, 0.82f, 0.52f);
  AddBand(shape, {0.5f, 0.34f}, 0, 0.07f, 0, 360, 0.35f, 30);  // the keyhole
  AddBox(shape, 0.47f, 0.16f, 0.53f, 0.32f, 0.35f);
  return shape;
}

SpriteShape Coin() {
  SpriteShape shape;
  AddBand(shape, 0.38f, 0.48f, 0, 360, 1, 15);
  AddBand(shape, 0.32f, 0.38f, 0, 360, 0.75f, 15);  // the raised rim's shadow
  AddBand(shape, 0, 0.32f, 0, 360, 1, 15);
  AddBox(shape, 0.45f, 0.3f, 0.55f, 0.7f, 0.75f);  // a stamped bar
  return shape;
}

SpriteShape Star() {
  SpriteShape shape;
  constexpr float kOuter = 0.48f, kInner = 0.2f;
  const Vector2 centre{0.5f, 0.46f};  // a star's weight sits a little low
  for (int point = 0; point < 5; ++point) {
    const float tip = 72.0f * static_cast<float>(point);
    AddTriangle(shape, centre, OnCircle(centre, kInner, tip - 36), OnCircle(centre, kOuter, tip));
    AddTriangle(shape, centre, OnCircle(centre, kOuter, tip), OnCircle(centre, kInner, tip + 36));
  }
  return shape;
}

SpriteShape Close() {
  SpriteShape shape;
  AddStroke(shape, {0.2f, 0.2f}, {0.8f, 0.8f}, 0.08f);
  // The second stroke in two halves, so no part of the cross is filled twice (a see-through
  // colour would show a darker middle).
  AddStroke(shape, {0.2f, 0.8f}, {0.5f - 0.11f, 0.5f + 0.11f}, 0.08f);
  AddStroke(shape, {0.5f + 0.11f, 0.5f - 0.11f}, {0.8f, 0.2f}, 0.08f);
  return shape;
}

SpriteShape Cross() {
  SpriteShape shape;
  constexpr float kHalf = 0.08f;
  AddStroke(shape, {0.2f, 0.2f}, {0.8f, 0.8f}, kHalf);
  // The second stroke in two halves that end right at the first one's edges: nothing is
  // filled twice and no gap shows in the middle.
  const float meet = kHalf / std::sqrt(2.0f);
  AddStroke(shape, {0.2f, 0.8f}, {0.5f - meet, 0.5f + meet}, kHalf);
  AddStroke(shape, {0.5f + meet, 0.5f - meet}, {0.8f, 0.2f}, kHalf);
  return shape;
}

SpriteShape Play() {
  SpriteShape shape;
  // A triangle's weight sits left of its box's middle, so it is set a little right.
  AddTriangle(shape, {0.3f, 0.18f}, {0.3f, 0.82f}, {0.85f, 0.5f});
  return shape;
}

SpriteShape Heart() {
  SpriteShape shape;
  constexpr float kLobe = 0.22f;
  const Vector2 left{0.3f, 0.64f}, right{0.7f, 0.64f}, tip{0.5f, 0.1f};
  // Two round lobes and the point under them. The pieces overlap, so it is for opaque
  // colours only.
  AddBand(shape, left, 0, kLobe, 0, 360, 1, 15);
  AddBand(shape, right, 0, kLobe, 0, 360, 1, 15);
  // The sides run from the tip to where they just touch the lobes.
  auto touch = [&](Vector2 centre, float turn) {
    const Vector2 toTip = (tip - centre).normalized();
    const float a = turn * std::acos(kLobe / Vector2::Distance(centre, tip));
    const float c = std::cos(a), s = std::sin(a);
    return centre + Vector2{toTip.x * c - toTip.y * s, toTip.x * s + toTip.y * c} * kLobe;
  };
  AddTriangle(shape, left, right, tip);
  AddTriangle(shape, left, tip, touch(left, -1));
  AddTriangle(shape, right, touch(right, 1), tip);
  return shape;
}

/// One side of a heart broken along a jagged crack from its notch to its tip: the heart's
/// pieces clipped to the bands between the crack's corners, each on its side of the crack.
SpriteShape HalfHeart(bool left) {
  static constexpr std::array<Vector2, 6> kCrack{
      {{0.5f, 1.0f}, {0.5f, 0.8f}, {0.42f, 0.62f}, {0.57f, 0.44f}, {0.45f, 0.26f}, {0.5f, 0.0f}}};
  // a x + b y + c >= 0 keeps a point.
  struct HalfPlane {
    float a, b, c;
    float At(Vector2 p) const { return a * p.x + b * p.y + c; }
  };
  auto clip = [](std::vector<Vector2> polygon, const HalfPlane& plane) {
    std::vector<Vector2> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Vector2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
      const float fp = plane.At(p), fq = plane.At(q);
      if (fp >= 0) kept.push_back(p);
      if ((fp >= 0) != (fq >= 0)) kept.push_back(p + (q - p) * (fp / (fp - fq)));
    }
    return kept;
  };
  const SpriteShape whole = Heart();
  SpriteShape half;
  for (std::size_t i = 0; i + 1 < kCrack.size(); ++i) {
    const Vector2 top = kCrack[i], bottom = kCrack[i + 1];
    const Vector2 down = bottom - top;
    const float side = left ? 1.0f : -1.0f;
    // Points left of a crack running down have a negative cross product with it.
    const HalfPlane ofCrack{side * down.y, -side * down.x, -side * (down.y * top.x - down.x * top.y)};
    const std::array<HalfPlane, 3> band{{{0, -1, top.y}, {0, 1, -bottom.y}, ofCrack}};
    for (const SpriteShape::Triangle& t : whole.triangles) {
      std::vector<Vector2> piece{t.a, t.b, t.c};
      for (const HalfPlane& plane : band) piece = clip(std::move(piece), plane);
      for (std::size_t k = 1; k + 1 < piece.size(); ++k)
        half.triangles.push_back({piece[0], piece[k], piece[k + 1], t.shade});
    }
  }
  return half;
}

/// A rectangle with quarter-circle corners of `radius` (of the shorter side), in pieces
/// that never overlap, so a see-through colour is even all over.
SpriteShape Rounded(float radius) {
  SpriteShape shape;
  shape.stretches = true;
  const float r = radius, s = 1 - radius;
  AddBox(shape, 0, r, 1, s);  // the middle band, edge to edge
  AddBox(shape, r, s, s, 1);
  AddBox(shape, r, 0, s, r);
  AddBand(shape, {r, s}, 0, r, 270, 360, 1, 15);
  AddBand(shape, {s, s}, 0, r, 0, 90, 1, 15);
  AddBand(shape, {s, r}, 0, r, 90, 180, 1, 15);
  AddBand(shape, {r, r}, 0, r, 180, 270, 1, 15);
  return shape;
}

}  // namespace

Vector2 SpriteShape::Place(Vector2 point, const Rect& rect, float degrees) const {
  const float side = std::min(rect.width, rect.height);
  float x = (point.x - 0.5f) * side, y = (point.y - 0.5f) * side;
  if (stretches) {
    x += (point.x < 0.5f ? -0.5f : 0.5f) * (rect.width - side);
    y += (point.y < 0.5f ? -0.5f : 0.5f) * (rect.height - side);
  }
  const float a = degrees * core::Mathf::Deg2Rad;  // anticlockwise on screen
  const float c = std::cos(a), s = std::sin(a);
  const Vector2 centre = rect.center();
  return {centre.x + c * x - s * y, centre.y + s * x + c * y};
}

const SpriteShape* SpriteShapes::Find(std::string_view name) {
  struct Named {
    std::string_view name;
    SpriteShape shape;
  };
  static const std::array<Named, 19> named{{{"SteeringWheel", SteeringWheel()},
                                            {"Arrow", Arrow()},
                                            {"Pause", Pause()},
                                            {"Cog", Cog()},
                                            {"Camera", Camera()},
                                            {"Skip", Skip()},
                                            {"Home", Home()},
                                            {"Replay", Replay()},
                                            {"Next", Next()},
                                            {"Lock", Lock()},
                                            {"Coin", Coin()},
                                            {"Star", Star()},
                                            {"Close", Close()},
                                            {"Heart", Heart()},
                                            {"HeartLeft", HalfHeart(true)},
                                            {"HeartRight", HalfHeart(false)},
                                            {"Play", Play()},
                                            {"Cross", Cross()},
                                            {"Eye", Eye()}}};
  for (const Named& entry : named) {
    if (entry.name == name) return &entry.shape;
  }
  constexpr std::string_view kRounded = "Rounded";
  if (name.starts_with(kRounded)) {
    static const auto rounded = [] {
      std::array<SpriteShape, kMaxRoundedPercent + 1> all;
      for (int percent = 1; percent <= kMaxRoundedPercent; ++percent)
        all[static_cast<std::size_t>(percent)] = Rounded(static_cast<float>(percent) / 100.0f);
      return all;
    }();
    int percent = 0;
    const std::string_view digits = name.substr(kRounded.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), percent);
    if (error == std::errc{} && end == digits.data() + digits.size() && percent >= 1 && percent <= kMaxRoundedPercent) {
      return &rounded[static_cast<std::size_t>(percent)];
    }
  }
  return nullptr;
}

std::string SpriteShapes::RoundedRect(float radius, Vector2 size) {
  const float shorter = std::min(size.x, size.y);
  const int percent = shorter > 0 ? static_cast<int>(std::lround(100.0f * radius / shorter)) : 0;
  return "Rounded" + std::to_string(std::clamp(percent, 1, kMaxRoundedPercent));
}

}  // namespace platform
