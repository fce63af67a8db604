#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PathBuilder.h"
#include "level/LevelSettings.h"

/// A barrier a course wants near its path, and how it may move out of the car's way.
struct BarrierPlan {
  BarrierSettings barrier;
  double slideX = 0;      ///< unit direction it moves along when the car would pass too close
  double slideZ = 0;      ///< (zero: it stays put or is left out)
  double extraGap = 0;    ///< wanted beyond the level's gap (m)
  double maxSlide = 3;    ///< further than this and it is left out (m)
  bool required = false;  ///< the course makes no sense without it: fail the attempt instead
};

/// One drawn level before it is checked: the path, the spot at its end, the barriers
/// around it and the look. `Finish` turns it into level settings, or says why not.
struct Course {
  explicit Course(PathBuilder builder) : path(std::move(builder)) {}

  std::string name;
  PathBuilder path;
  SpotSettings spot;
  std::vector<BarrierPlan> barriers;
  float clearance = 0.5f;  ///< promised gap between the swept car and every barrier (m)
  int quarterTurns = 0;    ///< the whole level turned by this many 90 degrees
  platform::Color groundColor{0.33f, 0.34f, 0.36f, 1};
  platform::Color lineColor{0.95f, 0.95f, 0.92f, 1};
  platform::Color fenceColor{0.7f, 0.7f, 0.68f, 1};
  /// Runs once the barriers stand, for spots whose size depends on them (parallel parking).
  std::function<void(LevelSettings&)> fitSpot;
};

/// The car the clearance is promised for: the largest in the garage.
inline constexpr float kCarWidth = 2.0f;
inline constexpr float kCarLength = 4.8f;
inline constexpr double kRearAxleOffset = 1.3;
inline constexpr double kMinTurnRadius = 7.5;
inline constexpr double kPoseStep = 0.4;

/// Builds, places, rounds and checks; nullopt (with `why`) when the course fails.
std::optional<LevelSettings> Finish(const Course& course, std::string& why);

// Spots at the end of a path.
/// A bay across the car's way: driven into forwards, or backed into (`reversedIn`).
SpotSettings PerpendicularSpot(const GroundPose& end, bool reversedIn, float width, float length);
/// A bay along the road, the kerb on `kerbSide` (+1: the car's right).
SpotSettings ParallelSpot(const GroundPose& end, int kerbSide, float width, float length);

// Geometry helpers in a pose's own frame: `across` to its right, `along` ahead.
void PointFrom(const GroundPose& pose, double across, double along, double& x, double& z);
void RightOf(const GroundPose& pose, double& x, double& z);
void ForwardOf(const GroundPose& pose, double& x, double& z);
