#include "platform/render/ShadowMapFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Quaternion.h"
#include "platform/render/ShadowQuality.h"

namespace platform {
namespace {

using core::Matrix4x4;
using core::Vector3;

constexpr float kSideStep = 2.0f;     // the square's side grows and shrinks by this (world units)
constexpr float kDepthMargin = 1.0f;  // past the nearest and farthest caster (world units)

struct Box {
  Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
             -std::numeric_limits<float>::max()};
  void Add(Vector3 p) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  bool empty() const { return lo.x > hi.x; }
};

Box InSunSpace(const Matrix4x4& sunView, const Bounds& bounds) {
  Box box;
  const Vector3 lo = bounds.min(), hi = bounds.max();
  for (int corner = 0; corner < 8; ++corner) {
    box.Add(sunView.MultiplyPoint3x4({corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z}));
  }
  return box;
}

}  // namespace

Matrix4x4 ShadowMapFit::SunView(Vector3 towardsSun) {
  const Vector3 rays = towardsSun.sqrMagnitude() > 1e-12f ? -towardsSun.normalized() : Vector3{0, -1, 0};
  // Straight down the rays from overhead, "up" on the map is north instead.
  const Vector3 up = std::abs(rays.y) > 0.99f ? Vector3{0, 0, 1} : Vector3::up();
  return Matrix4x4::WorldToCamera({0, 0, 0}, core::Quaternion::LookRotation(rays, up));
}

ShadowMapFit::Result ShadowMapFit::Fit(const Matrix4x4& cameraViewProjection, Vector3 towardsSun,
                                       const std::vector<Bounds>& casters, int size) {
  const Matrix4x4 sunView = SunView(towardsSun);
  // What the camera sees, cut off at the shadows' reach along each edge of its view.
  const Matrix4x4 clipToWorld = cameraViewProjection.inverse();
  Box seen;
  for (int corner = 0; corner < 4; ++corner) {
    const float x = corner & 1 ? 1.0f : -1.0f, y = corner & 2 ? 1.0f : -1.0f;
    const Vector3 nearPoint = clipToWorld.MultiplyPoint({x, y, -1});
    const Vector3 farPoint = clipToWorld.MultiplyPoint({x, y, 1});
    const Vector3 edge = farPoint - nearPoint;
    const float length = edge.magnitude();
    const float reach = length > ShadowQuality::kMapReach ? ShadowQuality::kMapReach / length : 1.0f;
    seen.Add(sunView.MultiplyPoint3x4(nearPoint));
    seen.Add(sunView.MultiplyPoint3x4(nearPoint + edge * reach));
  }

  Result result;
  result.inView.assign(casters.size(), false);
  Box cast;  // the casters that can shade what is seen
  for (std::size_t i = 0; i < casters.size(); ++i) {
    const Box box = InSunSpace(sunView, casters[i]);
    if (box.hi.x < seen.lo.x || box.lo.x > seen.hi.x || box.hi.y < seen.lo.y || box.lo.y > seen.hi.y) continue;
    result.inView[i] = true;
    cast.Add(box.lo);
    cast.Add(box.hi);
  }
  // Across the rays: only where a seen point can lie in a caster's shade.
  Box area = seen;
  if (!cast.empty()) {
    area.lo.x = std::max(seen.lo.x, cast.lo.x);
    area.hi.x = std::min(seen.hi.x, cast.hi.x);
    area.lo.y = std::max(seen.lo.y, cast.lo.y);
    area.hi.y = std::min(seen.hi.y, cast.hi.y);
  }
  const float texels = static_cast<float>(std::max(size, 1));
  float side = std::max(area.hi.x - area.lo.x, area.hi.y - area.lo.y);
  side = std::ceil((side + kSideStep * 0.5f) / kSideStep) * kSideStep;
  result.texel = side / texels;
  const float middleX = std::floor((area.lo.x + area.hi.x) * 0.5f / result.texel) * result.texel;
  const float middleY = std::floor((area.lo.y + area.hi.y) * 0.5f / result.texel) * result.texel;
  // Along the rays: from before the first caster to past everything seen.
  const float nearest = (cast.empty() ? seen.lo.z : std::min(cast.lo.z, seen.lo.z)) - kDepthMargin;
  const float farthest = std::max(cast.empty() ? seen.hi.z : cast.hi.z, seen.hi.z) + kDepthMargin;
  const float half = side * 0.5f;
  result.viewProjection =
      Matrix4x4::Ortho(middleX - half, middleX + half, middleY - half, middleY + half, nearest, farthest) * sunView;
  return result;
}

}  // namespace platform
