#pragma once

#include <vector>

#include "level/LevelSettings.h"

/// Builds a reference path the way a car drives it: straight lines and circular arcs, each
/// in a gear, one after the other.
///
/// The arcs are drawn for the rear axle, which moves along the car's heading (the front
/// wheels steer), so the poses it gives are ones a real car can hold: the car's middle sits
/// `rearAxleOffset` ahead of the axle on the heading. A car whose middle is a little nearer
/// or further from its rear axle strays by a fraction of a degree, far inside the margins.
class PathBuilder {
 public:
  /// Pose of the car's middle: where the car appears.
  PathBuilder(GroundPose start, double rearAxleOffset);

  /// Rolls `length` metres straight on.
  PathBuilder& Straight(PathGear gear, double length);
  /// Rolls along an arc of `radius` (of the rear axle) while the heading turns by
  /// `turnDegrees` (positive: the car turns to its right, in either gear).
  PathBuilder& Arc(PathGear gear, double radius, double turnDegrees);

  /// Pose of the car's middle at the end so far.
  GroundPose End() const { return CarPose(x_, z_, heading_); }
  /// Heading at the end (radians, unwrapped).
  double heading() const { return heading_; }
  /// Tightest arc drawn so far (m); infinite with none.
  double minRadius() const { return minRadius_; }
  double length() const;

  /// The path's segments, one per run of the same gear, a pose at least every `step`
  /// metres of the rear axle's travel.
  std::vector<PathSegment> Sample(double step) const;

 private:
  struct Piece {
    PathGear gear;
    double curvature;      // heading change per metre of signed travel (1/m)
    double length;         // (m)
    double x, z, heading;  // rear axle at the start
  };
  GroundPose CarPose(double x, double z, double heading) const;
  void At(const Piece& piece, double travelled, double& x, double& z, double& heading) const;

  double offset_;
  double x_, z_, heading_;
  double minRadius_;
  std::vector<Piece> pieces_;
};
