#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Course.h"
#include "PathBuilder.h"
#include "PathWalker.h"
#include "Random.h"
#include "level/LevelSettings.h"

// The pieces a course is put together from: each adds its stretch of path to a draft and
// the barriers to put up along it once the path is whole.

/// What one level asks of the player.
struct Difficulty {
  float clearance = 0.6f;                  ///< promised gap between the swept car and every barrier (m)
  double laneLow = 0.8, laneHigh = 1.2;    ///< extra gap of the markers lining the way (m)
  double tightLow = 0.3, tightHigh = 0.5;  ///< extra gap of the barriers that make the level (m)
  float bayWidth = 3.6f;                   ///< (m)
  float bayLength = 6.0f;                  ///< (m)
};

/// The look of a level.
struct Palette {
  platform::Color wall{0.78f, 0.76f, 0.72f, 1};
  platform::Color kerb{0.86f, 0.86f, 0.84f, 1};
};

/// A path under construction with the barriers to put up once it is whole.
struct Draft {
  Draft() : path(GroundPose{0, 0, 0}, kRearAxleOffset) {}
  PathBuilder path;
  Palette palette;
  std::function<SpotSettings(const GroundPose& end)> spot;
  std::function<void(LevelSettings&)> fitSpot;
  /// Run in order once the path is whole and the spot is known; required barriers first.
  std::vector<std::function<void(Course&, const PathWalker&)>> dress;
  /// What each piece adds to the level's name, in order.
  std::vector<std::string> parts;
  /// The pieces the course is made of, in order, each with the variant drawn.
  std::vector<std::string> layout;
};

// Pieces that start or continue a course.
void Approach(Draft& draft, Random& rng, const Difficulty& d, double length);
void Bends(Draft& draft, Random& rng, const Difficulty& d, int count, double radiusLow, double radiusHigh,
           double angleLow, double angleHigh);
void Slalom(Draft& draft, Random& rng, const Difficulty& d, int cones);
void Gates(Draft& draft, Random& rng, const Difficulty& d, int count, bool walls);
void Corridor(Draft& draft, Random& rng, const Difficulty& d, int bends);
/// Half a turn round a wall, back the way the car came.
void UTurn(Draft& draft, Random& rng, const Difficulty& d);

// Pieces that end a course in its spot.
void ForwardIn(Draft& draft, Random& rng, const Difficulty& d);
/// `angle`: how far the bay stands turned from the aisle (90: square to it).
void TurnIn(Draft& draft, Random& rng, const Difficulty& d, double angle = 90.0);
void BackIn(Draft& draft, Random& rng, const Difficulty& d, bool parked, bool straightBack, double runUp);
void ParallelIn(Draft& draft, Random& rng, const Difficulty& d, bool parked, bool farWall, double runUp);
