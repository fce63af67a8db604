#pragma once

#include <limits>
#include <string>
#include <vector>

#include "level/LevelSettings.h"
#include "level/OrientedRect.h"

/// Proves that a level can be solved along its reference path: a car swept along the path
/// keeps its distance from every barrier, stays on the ground and ends up in the spot
/// where the trigger notices it. The level generator rejects a drawn level that fails
/// here, and the tests run the same checks over every shipped file.
///
/// The car is a rectangle centred on each pose. Between two poses of the file the car is
/// blended straight (position and yaw), which is within a few millimetres of the arcs the
/// poses were sampled from; between the finer steps of the sweep, the reported clearance
/// already subtracts how far any point of the car can stray, so it is a safe lower bound.
class LevelCheck {
 public:
  /// Sweep step: the car is placed at least this often along the path (m).
  static constexpr float kSweepStep = 0.05f;
  /// The shortest car the spot must still notice at the end of the path (m).
  static constexpr float kShortCarLength = 3.6f;
  static constexpr float kShortCarWidth = 1.6f;
  /// How far a car ending its path must reach into the trigger, so one that stops a little
  /// short still parks (m).
  static constexpr float kTriggerReach = 0.2f;
  /// Free ground kept between the swept car and the edge of the slab (m).
  static constexpr float kGroundMargin = 1.0f;

  /// The car's footprints along the path.
  struct Sweep {
    std::vector<OrientedRect> rects;
    std::vector<int> segment;  ///< per rect: the path segment it lies on
    std::vector<int> pose;     ///< per rect: the pose of that segment it follows
    float slack = 0;           ///< how far the car can stray between two neighbouring rects (m)
  };

  /// Where the swept car comes closest to a barrier.
  struct ClearanceReport {
    float clearance = std::numeric_limits<float>::infinity();  ///< (m), a lower bound; <= 0 may touch
    int barrier = -1;  ///< index in the level's barriers; -1 when there are none
    int segment = -1;  ///< where on the path
    int pose = -1;
  };

  static Sweep SweepPath(const LevelPath& path, float carWidth, float carLength, float step = kSweepStep);
  /// The smallest gap between the swept car and one obstacle (m); a lower bound.
  static float Clearance(const Sweep& sweep, const OrientedRect& obstacle);
  /// The smallest gap between the swept car (the path's own car size) and every barrier.
  static ClearanceReport MeasureClearance(const LevelSettings& level);
  static ClearanceReport MeasureClearance(const LevelSettings& level, const Sweep& sweep);

  /// What is wrong with the way the path ends in the spot, or empty when nothing is:
  /// the car ends inside the painted bay, both the path's car and the shortest car reach
  /// `kTriggerReach` into the trigger, and the path's car first touches the trigger only
  /// once its middle is inside the bay (so "parked" means really in the spot).
  static std::string SpotProblem(const LevelSettings& level);
  static std::string SpotProblem(const LevelSettings& level, const Sweep& sweep);
  /// What lies off the ground (the swept car within `kGroundMargin` of the edge, or a
  /// barrier), or empty when nothing does.
  static std::string BoundsProblem(const LevelSettings& level, const Sweep& sweep);
  /// Every check above plus the promised clearance; empty when the level is solvable.
  static std::string Problem(const LevelSettings& level);

  // Footprints seen from above.
  static OrientedRect Footprint(const BarrierSettings& barrier);
  static OrientedRect Footprint(const GroundPose& pose, float carWidth, float carLength);
  static OrientedRect Bay(const SpotSettings& spot);
  static OrientedRect Trigger(const SpotSettings& spot);
  static OrientedRect Ground(const GroundSettings& ground);
};
