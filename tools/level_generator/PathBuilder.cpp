/*
 * Turns a chain of straights and arcs into sampled car poses. Each new piece stores the rear
 * axle's state where it begins, then moves the running end state on for the next piece. At works
 * out a point from its piece's start in closed form, so sampling adds up no error from step to
 * step. CarPose shifts from axle to car middle only on output.
 */
#include "PathBuilder.h"

#include <cmath>
#include <limits>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 180.0 / kPi;

/// Degrees in (-180, 180].
double WrapDegrees(double degrees) {
  // The remainder keeps its sign and lies within (-360, 360), so one shift is enough: 270 becomes
  // -90, and -180 becomes 180.
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped > 180.0) wrapped -= 360.0;
  if (wrapped <= -180.0) wrapped += 360.0;
  return wrapped;
}
}  // namespace

PathBuilder::PathBuilder(GroundPose start, double rearAxleOffset)
    : offset_(rearAxleOffset), heading_(start.yaw / kRadToDeg), minRadius_(std::numeric_limits<double>::infinity()) {
  x_ = start.x - offset_ * std::sin(heading_);
  z_ = start.z - offset_ * std::cos(heading_);
}

PathBuilder& PathBuilder::Straight(PathGear gear, double length) {
  if (length <= 0) return *this;
  pieces_.push_back({gear, 0.0, length, x_, z_, heading_});
  At(pieces_.back(), length, x_, z_, heading_);
  return *this;
}

PathBuilder& PathBuilder::Arc(PathGear gear, double radius, double turnDegrees) {
  const double turn = turnDegrees / kRadToDeg;
  const double length = radius * std::fabs(turn);
  if (length <= 0) return *this;
  // Reverse travel counts as negative, so the curvature flips sign and the heading still turns as
  // asked: +90 degrees at radius 10 in reverse is curvature -0.1 over -15.7 m, which is again
  // +1.57 rad.
  const double signedLength = gear == PathGear::Forward ? length : -length;
  pieces_.push_back({gear, turn / signedLength, length, x_, z_, heading_});
  At(pieces_.back(), length, x_, z_, heading_);
  minRadius_ = std::fmin(minRadius_, radius);
  return *this;
}

double PathBuilder::length() const {
  double total = 0;
  for (const Piece& piece : pieces_) total += piece.length;
  return total;
}

void PathBuilder::At(const Piece& piece, double travelled, double& x, double& z, double& heading) const {
  const double s = piece.gear == PathGear::Forward ? travelled : -travelled;
  heading = piece.heading + piece.curvature * s;
  if (std::fabs(piece.curvature) < 1e-12) {
    x = piece.x + s * std::sin(piece.heading);
    z = piece.z + s * std::cos(piece.heading);
  } else {
    // d(x, z)/ds = (sin, cos) of the heading, and the heading grows by curvature * s.
    x = piece.x + (std::cos(piece.heading) - std::cos(heading)) / piece.curvature;
    z = piece.z + (std::sin(heading) - std::sin(piece.heading)) / piece.curvature;
  }
}

GroundPose PathBuilder::CarPose(double x, double z, double heading) const {
  return {static_cast<float>(x + offset_ * std::sin(heading)), static_cast<float>(z + offset_ * std::cos(heading)),
          static_cast<float>(WrapDegrees(heading * kRadToDeg))};
}

std::vector<PathSegment> PathBuilder::Sample(double step) const {
  std::vector<PathSegment> segments;
  for (const Piece& piece : pieces_) {
    // A gear change repeats the pose it happens at, as the end of one segment and the start of the
    // next.
    if (segments.empty() || segments.back().gear != piece.gear) {
      PathSegment segment;
      segment.gear = piece.gear;
      segment.poses.push_back(CarPose(piece.x, piece.z, piece.heading));
      segments.push_back(std::move(segment));
    }
    // Rounding up keeps the spacing within step: 0.25 m at 0.1 gives 3 steps. The 1e-9 keeps
    // rounding noise from adding another.
    const int steps = static_cast<int>(std::ceil(piece.length / step - 1e-9));
    for (int k = 1; k <= steps; ++k) {
      double x, z, heading;
      At(piece, piece.length * k / steps, x, z, heading);
      segments.back().poses.push_back(CarPose(x, z, heading));
    }
  }
  return segments;
}
