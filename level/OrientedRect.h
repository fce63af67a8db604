#pragma once

#include <cmath>

/// A rectangle on the ground plane (x, z), turned by a yaw: a car's or a barrier's
/// footprint seen from above. Heights play no part; a kerb counts as tall as a wall, which
/// keeps every check on the safe side.
struct OrientedRect {
  float x = 0;           ///< middle (m)
  float z = 0;           ///< (m)
  float halfWidth = 0;   ///< half the size across, along the rect's right axis (m)
  float halfLength = 0;  ///< half the size along, along its forward axis (m)
  float cosYaw = 1;      ///< of the yaw; forward is (sin, cos) and right is (cos, -sin)
  float sinYaw = 0;

  static OrientedRect Make(float x, float z, float yawDegrees, float width, float length) {
    const float radians = yawDegrees * 0.017453292519943295f;
    return {x, z, width * 0.5f, length * 0.5f, std::cos(radians), std::sin(radians)};
  }

  /// Half the diagonal: no point of the rect lies further from its middle.
  float radius() const { return std::sqrt(halfWidth * halfWidth + halfLength * halfLength); }

  /// The point in the rect's own frame (across, along).
  void ToLocal(float px, float pz, float& across, float& along) const {
    const float dx = px - x, dz = pz - z;
    across = dx * cosYaw - dz * sinYaw;
    along = dx * sinYaw + dz * cosYaw;
  }
  /// The corner at (across, along) in world space; each of them is +-1.
  void Corner(float acrossSign, float alongSign, float& px, float& pz) const {
    const float a = acrossSign * halfWidth, b = alongSign * halfLength;
    px = x + a * cosYaw + b * sinYaw;
    pz = z - a * sinYaw + b * cosYaw;
  }

  /// Distance from a point to the rect; 0 inside.
  float DistanceTo(float px, float pz) const {
    float across, along;
    ToLocal(px, pz, across, along);
    const float dx = std::fmax(std::fabs(across) - halfWidth, 0.0f);
    const float dz = std::fmax(std::fabs(along) - halfLength, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
  }
  bool Contains(float px, float pz, float tolerance = 0) const {
    float across, along;
    ToLocal(px, pz, across, along);
    return std::fabs(across) <= halfWidth + tolerance && std::fabs(along) <= halfLength + tolerance;
  }
  /// Every corner of `other` lies inside this rect (within `tolerance`).
  bool ContainsRect(const OrientedRect& other, float tolerance = 0) const {
    for (float a : {-1.0f, 1.0f}) {
      for (float b : {-1.0f, 1.0f}) {
        float px, pz;
        other.Corner(a, b, px, pz);
        if (!Contains(px, pz, tolerance)) return false;
      }
    }
    return true;
  }
};

/// Whether two rects share any point (separating-axis test on their four edge directions).
inline bool Overlaps(const OrientedRect& a, const OrientedRect& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float ra = a.radius(), rb = b.radius();
  if (dx * dx + dz * dz > (ra + rb) * (ra + rb)) return false;
  // Axes: each rect's right (cos, -sin) and forward (sin, cos).
  const float axes[4][2] = {{a.cosYaw, -a.sinYaw}, {a.sinYaw, a.cosYaw}, {b.cosYaw, -b.sinYaw}, {b.sinYaw, b.cosYaw}};
  auto reach = [](const OrientedRect& r, float ax, float az) {
    const float right = std::fabs(ax * r.cosYaw - az * r.sinYaw);
    const float forward = std::fabs(ax * r.sinYaw + az * r.cosYaw);
    return r.halfWidth * right + r.halfLength * forward;
  };
  for (const auto& axis : axes) {
    const float gap = std::fabs(dx * axis[0] + dz * axis[1]);
    if (gap > reach(a, axis[0], axis[1]) + reach(b, axis[0], axis[1])) return false;
  }
  return true;
}

/// The gap between two rects; 0 when they touch or overlap. Two separate convex shapes are
/// closest at a corner of one of them, so the corners' distances to the other rect suffice.
inline float Distance(const OrientedRect& a, const OrientedRect& b) {
  if (Overlaps(a, b)) return 0;
  float best = INFINITY;
  for (float s : {-1.0f, 1.0f}) {
    for (float t : {-1.0f, 1.0f}) {
      float px, pz;
      a.Corner(s, t, px, pz);
      best = std::fmin(best, b.DistanceTo(px, pz));
      b.Corner(s, t, px, pz);
      best = std::fmin(best, a.DistanceTo(px, pz));
    }
  }
  return best;
}
