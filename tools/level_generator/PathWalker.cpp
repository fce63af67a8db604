/*
 * Flattens a path's segments into one list of poses with the running distance of the car's middle
 * beside it, then answers queries by searching the distances and blending the two neighbouring
 * poses.
 */
#include "PathWalker.h"

#include <algorithm>
#include <cmath>

PathWalker::PathWalker(const PathBuilder& builder) {
  for (const PathSegment& segment : builder.Sample(0.1)) {
    for (const GroundPose& pose : segment.poses) {
      if (!poses_.empty()) {
        const GroundPose& last = poses_.back();
        const double step = std::hypot(pose.x - last.x, pose.z - last.z);
        if (step < 1e-6) continue;  // the repeated pose where the gear changes
        distance_.push_back(distance_.back() + step);
      } else {
        distance_.push_back(0);
      }
      poses_.push_back(pose);
    }
  }
}

GroundPose PathWalker::At(double distance) const {
  if (poses_.empty()) return {};
  if (distance <= 0) return poses_.front();
  if (distance >= distance_.back()) return poses_.back();
  const auto upper = std::upper_bound(distance_.begin(), distance_.end(), distance);
  // The early returns leave only distances inside the range, so i is at least 1 and below the
  // size.
  const std::size_t i = static_cast<std::size_t>(upper - distance_.begin());
  const GroundPose& a = poses_[i - 1];
  const GroundPose& b = poses_[i];
  const double t = (distance - distance_[i - 1]) / (distance_[i] - distance_[i - 1]);
  // Turns the short way round: from 179 to -179 is +2, not -358.
  double turn = std::fmod(b.yaw - a.yaw, 360.0);
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  return {static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.z + (b.z - a.z) * t),
          static_cast<float>(a.yaw + turn * t)};
}
