#include "level/GuidePath.h"

#include <cmath>

#include "core/Mathf.h"

float GuidePath::Curvature(float wheelbase, float steerDegrees) {
  if (wheelbase <= 0) return 0;
  return std::tan(steerDegrees * core::Mathf::Deg2Rad) / wheelbase;
}

core::Vector3 GuidePath::Point(float curvature, float back, float side) {
  // The car has turned by this much when its axle is `back` metres along.
  const float turned = curvature * back;
  const float c = std::cos(turned);
  const float s = std::sin(turned);
  core::Vector3 axle{0, 0, -back};
  if (std::abs(curvature) > 1e-5f) axle = {(1 - c) / curvature, 0, -s / curvature};
  return axle + core::Vector3{c, 0, s} * side;
}
