#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "platform/Color.h"

/// Where a car stands on the flat ground, seen from above: the middle of its body and the
/// way it faces. A yaw of 0 faces +z and 90 faces +x (the engine's yaw: turning right is
/// positive).
struct GroundPose {
  float x = 0;    ///< (m)
  float z = 0;    ///< (m)
  float yaw = 0;  ///< (degrees)

  friend constexpr bool operator==(const GroundPose&, const GroundPose&) = default;
};

/// Which way the car rolls along a stretch of the reference path.
enum class PathGear : std::uint8_t { Forward, Reverse };

/// One stretch of the reference path driven in one gear. Its first pose is the last pose of
/// the stretch before it (the car stops there and changes gear).
struct PathSegment {
  PathGear gear = PathGear::Forward;
  std::vector<GroundPose> poses;  ///< at most `LevelPath::kMaxPoseSpacing` apart

  friend bool operator==(const PathSegment&, const PathSegment&) = default;
};

/// The way a car gets from the spawn point into the parking spot without touching anything:
/// straight lines and circular arcs, densely sampled. The autopilot follows it, and the
/// generator and the tests sweep a car along it to prove the level can be solved.
struct LevelPath {
  /// Poses further apart than this are refused: followers and sweeps treat the gap between
  /// two poses as a straight blend.
  static constexpr float kMaxPoseSpacing = 1.0f;  ///< (m)

  float clearance = 0;          ///< promised gap between the swept car and every barrier (m)
  float minTurnRadius = 7.5f;   ///< tightest arc of the rear axle anywhere on the path (m)
  float rearAxleOffset = 1.3f;  ///< the arcs are drawn for a rear axle this far behind the car's middle (m)
  float carWidth = 2.0f;        ///< the car the clearance was measured for (m)
  float carLength = 4.8f;       ///< (m)
  std::vector<PathSegment> segments;

  bool empty() const { return segments.empty(); }
  const GroundPose& first() const { return segments.front().poses.front(); }
  const GroundPose& last() const { return segments.back().poses.back(); }
  bool HasReverse() const {
    for (const PathSegment& segment : segments) {
      if (segment.gear == PathGear::Reverse) return true;
    }
    return false;
  }

  friend bool operator==(const LevelPath&, const LevelPath&) = default;
};

/// The flat ground slab under the whole level; its top is at y = 0.
struct GroundSettings {
  float centerX = 0;  ///< (m)
  float centerZ = 0;  ///< (m)
  float width = 60;   ///< along x (m)
  float length = 60;  ///< along z (m)
  platform::Color color{0.33f, 0.34f, 0.36f, 1};
  platform::Color lineColor{0.95f, 0.95f, 0.92f, 1};  ///< the painted bay

  friend constexpr bool operator==(const GroundSettings&, const GroundSettings&) = default;
};

/// Where the car appears when the level starts.
struct SpawnSettings {
  core::Vector3 position;  ///< the car's origin: on the ground under its middle (m)
  float yaw = 0;           ///< (degrees)

  friend constexpr bool operator==(const SpawnSettings&, const SpawnSettings&) = default;
};

/// The sides of a bay that carry a painted line, in the bay's own frame (its yaw points
/// from the opening to the back).
namespace BayLines {
inline constexpr std::uint8_t kLeft = 1;
inline constexpr std::uint8_t kRight = 2;
inline constexpr std::uint8_t kBack = 4;
inline constexpr std::uint8_t kFront = 8;
inline constexpr std::uint8_t kOpenFront = kLeft | kRight | kBack;
inline constexpr std::uint8_t kAll = kLeft | kRight | kBack | kFront;
}  // namespace BayLines

/// The parking spot: a painted bay and, deep inside it, the trigger that ends the level.
struct SpotSettings {
  core::Vector3 position;                 ///< middle of the bay, on the ground (m)
  float yaw = 0;                          ///< from the bay's opening toward its back (degrees)
  float bayWidth = 3;                     ///< between the side lines (m)
  float bayLength = 6;                    ///< from the opening to the back line (m)
  core::Vector3 triggerCenter;            ///< middle of the trigger box, in the bay's frame (m)
  core::Vector3 triggerSize{1, 1.5f, 1};  ///< (m)
  std::uint8_t lines = BayLines::kOpenFront;

  friend constexpr bool operator==(const SpotSettings&, const SpotSettings&) = default;
};

enum class BarrierKind : std::uint8_t { Cone, Wall, Kerb, ParkedCar };

/// Something on the course the car must not touch.
struct BarrierSettings {
  BarrierKind kind = BarrierKind::Cone;
  core::Vector3 position;       ///< middle of its base (m)
  float yaw = 0;                ///< (degrees)
  core::Vector3 size{1, 1, 1};  ///< width (x), height (y) and length (z) of its box (m)
  platform::Color color;

  friend constexpr bool operator==(const BarrierSettings&, const BarrierSettings&) = default;
};

/// Everything one level file holds, checked and ready to build.
struct LevelSettings {
  /// What the level teaches, shown to the player as it starts; empty when the file gives
  /// none (the catalogue then names it "Level N").
  std::string name;
  GroundSettings ground;
  SpawnSettings spawn;
  SpotSettings spot;
  std::vector<BarrierSettings> barriers;
  LevelPath path;  ///< may be empty in a hand-made level; every shipped level has one

  friend bool operator==(const LevelSettings&, const LevelSettings&) = default;
};
