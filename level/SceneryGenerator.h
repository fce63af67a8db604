#pragma once

#include <cstdint>

#include "level/LevelSettings.h"
#include "level/Scenery.h"

/// Makes the place a course stands in, out to the horizon: a pavement apron round the
/// course's ground with lamp posts along it, grass beyond, low-poly trees, and blocks of
/// buildings further out.
///
/// Every choice comes from a generator seeded by the level's index, so a level looks the
/// same every time it loads and its neighbours look different. Nothing stands on the
/// course's ground (its walls stand on its edge); everything lies flat at y = 0, level with
/// the course's floor and beside it, never over it, so there is no gap and no flicker. No
/// colliders: the walls keep the car in.
class SceneryGenerator {
 public:
  /// Width of the pavement round the course (m).
  static constexpr float kPavementWidth = 4.0f;
  /// How far the grass reaches past the pavement: beyond the fog's end seen from anywhere on
  /// the course, so the ground meets the horizon (m).
  static constexpr float kGrassReach = 340.0f;
  /// Nothing standing comes nearer the course's ground than this: the lamp posts stand on the
  /// pavement's outer half (m).
  static constexpr float kClearance = 2.0f;

  /// The scenery round `ground`, the ground of level `levelIndex` (0-based).
  static Scenery Generate(const GroundSettings& ground, int levelIndex);
  /// The seed of a level's scenery.
  static std::uint64_t Seed(int levelIndex);
};
