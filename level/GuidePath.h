#pragma once

#include "core/Vector3.h"

/// The path the car takes backwards for its steering, as the rear view's guide lines draw
/// it: the middle of the rear axle runs on a circle whose curvature is tan(steer) over the
/// wheelbase (the front wheels roll without slipping), and a line `side` metres to its right
/// keeps that distance from it, turning with the car.
struct GuidePath {
  /// Curvature of the rear axle's path (1/m): positive when the wheels are turned right, 0
  /// for straight wheels or a wheelbase that is not positive.
  static float Curvature(float wheelbase, float steerDegrees);
  /// A point `back` metres along the path in reverse and `side` metres to the right of it,
  /// in the car's own space (x right, z forward) from the middle of the rear axle, on the
  /// ground. Steering right sends the rear to the right: x grows with the curvature's sign.
  static core::Vector3 Point(float curvature, float back, float side);
};
