/*
 * Checks that the opening levels each teach something different, working on plain level data
 * without running a scene. One test generates the first ten levels from the default seed and
 * compares the lists of pieces they were built from. The other reads the shared catalogue and runs
 * one predicate per lesson against the level at the same index. Those predicates rest on small
 * helpers that measure headings, weaving and parked cars from the path's poses, the bay and the
 * barriers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "level/GameCatalogues.h"
#include "level/LevelCatalogue.h"
#include "level/LevelFile.h"
#include "level/LevelSettings.h"
#include "tools/level_generator/Courses.h"

namespace {

constexpr int kLessons = 10;

// Smallest angle between two headings, 0 to 180 degrees, whichever way round they are given: 350
// and 10 differ by 340, which folds to 20.
float YawGap(float a, float b) {
  const float delta = std::fmod(std::fabs(a - b), 360.0f);
  return delta > 180.0f ? 360.0f - delta : delta;
}

std::vector<GroundPose> Poses(const LevelSettings& level) {
  std::vector<GroundPose> poses;
  for (const PathSegment& segment : level.path.segments)
    poses.insert(poses.end(), segment.poses.begin(), segment.poses.end());
  return poses;
}

/// How often the heading swings from one side of the start heading to the other (by more
/// than a few degrees): a slalom weaves, a bend turns once.
int Swings(const LevelSettings& level) {
  const std::vector<GroundPose> poses = Poses(level);
  int side = 0, swings = 0;
  for (const GroundPose& pose : poses) {
    // Wraps the turn since the start into -180 to 180, so crossing north is no jump: from 350 to
    // 10 gives -340 + 540 = 200, less 180 = 20.
    float turned = std::fmod(pose.yaw - poses.front().yaw + 540.0f, 360.0f) - 180.0f;
    const int now = turned > 4.0f ? 1 : turned < -4.0f ? -1 : 0;
    if (now != 0 && now != side) {
      // The first lean to a side only sets `side`; later changes count. Right, left, right is two
      // swings, and a single bend is none.
      swings += side != 0;
      side = now;
    }
  }
  return swings;
}

/// Parked cars standing on the line of the bay, ahead of it (+1) or behind it (-1).
int ParkedOnTheBaysLine(const LevelSettings& level, int side) {
  const SpotSettings& spot = level.spot;
  const float yaw = spot.yaw * 3.14159265f / 180.0f;
  int count = 0;
  for (const BarrierSettings& barrier : level.barriers) {
    if (barrier.kind != BarrierKind::ParkedCar) continue;
    const float dx = barrier.position.x - spot.position.x, dz = barrier.position.z - spot.position.z;
    // Offset split along the bay's heading and across it; at yaw 0 these are simply dz and dx.
    const float along = dx * std::sin(yaw) + dz * std::cos(yaw);
    const float across = dx * std::cos(yaw) - dz * std::sin(yaw);
    // Multiplying by `side` makes one test serve both ends, and the half length leaves out a car
    // standing within the bay itself.
    if (std::fabs(across) < 1.0f && along * static_cast<float>(side) > spot.bayLength * 0.5f) ++count;
  }
  return count;
}

// A level's layout is the pieces its course is made of, in their order: a new player meets
// something new in each of the first ten.
TEST(LevelLessons, NoTwoOfTheFirstTenShareALayout) {
  std::set<std::vector<std::string>> seen;
  for (int index = 0; index < kLessons; ++index) {
    int attempts = 0;
    std::string why;
    std::vector<std::string> layout;
    ASSERT_TRUE(GenerateLevel(index, kDefaultSeed, attempts, why, &layout).has_value()) << index << ": " << why;
    ASSERT_FALSE(layout.empty()) << LevelFile::FileName(index);
    std::string pieces;
    for (const std::string& piece : layout) pieces += piece + "; ";
    // The set compares whole sequences, so the same pieces in another order count as a different
    // layout.
    EXPECT_TRUE(seen.insert(layout).second) << LevelFile::FileName(index) << " repeats an earlier layout: " << pieces;
  }
}

struct Lesson {
  const char* name;
  std::function<bool(const LevelSettings&)> teaches;
  const char* what;
};

// Read from the shipped files, as the game plays them.
TEST(LevelLessons, EachOfTheFirstLevelsHasWhatItTeaches) {
  const auto forwardOnly = [](const LevelSettings& l) { return !l.path.HasReverse(); };
  // Needs at least one segment, and a pose in the last one.
  const auto lastYaw = [](const LevelSettings& l) { return l.path.segments.back().poses.back().yaw; };
  // Position in this list is the level index, so the order must follow the catalogue's.
  const std::vector<Lesson> lessons = {
      {"Straight in",
       [&](const LevelSettings& l) {
         // No swings would also fit a single bend, hence the two heading checks against the spawn.
         return forwardOnly(l) && Swings(l) == 0 && YawGap(l.spot.yaw, l.spawn.yaw) < 1.0f &&
                YawGap(lastYaw(l), l.spawn.yaw) < 1.0f;
       },
       "forwards, never turning, into a bay straight ahead"},
      {"First turn", [&](const LevelSettings& l) { return forwardOnly(l) && YawGap(lastYaw(l), l.spawn.yaw) > 30.0f; },
       "forwards, ending well turned from where it started"},
      {"Backing up",
       [&](const LevelSettings& l) {
         // The gap tops out at 180, so this asks for a bay facing opposite to the final heading,
         // within a degree.
         return l.path.segments.front().gear == PathGear::Reverse && YawGap(l.spot.yaw, lastYaw(l)) > 179.0f;
       },
       "in reverse from the start, into a bay that faces back"},
      {"Slalom",
       [&](const LevelSettings& l) {
         int cones = 0;
         for (const BarrierSettings& b : l.barriers) cones += b.kind == BarrierKind::Cone;
         // Three swings take four leans to alternating sides, each past 4 degrees.
         return forwardOnly(l) && Swings(l) >= 3 && cones >= 3;
       },
       "forwards, weaving to each side in turn round cones"},
      {"Parallel park",
       [&](const LevelSettings& l) {
         return l.path.HasReverse() && YawGap(l.spot.yaw, lastYaw(l)) < 10.0f && ParkedOnTheBaysLine(l, 1) >= 1 &&
                ParkedOnTheBaysLine(l, -1) >= 1;
       },
       "backing into a bay along the road, a parked car ahead of it and one behind"},
  };
  const LevelCatalogue& catalogue = GameCatalogues::Shared().levels();
  for (std::size_t index = 0; index < lessons.size(); ++index) {
    const Lesson& lesson = lessons[index];
    SCOPED_TRACE(LevelFile::FileName(static_cast<int>(index)));
    const LevelSettings* level = catalogue.settings(static_cast<int>(index));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, lesson.name);
    EXPECT_TRUE(lesson.teaches(*level)) << lesson.name << " should drive " << lesson.what;
  }
  // Each later level has a name of its own too, never the stand-in.
  for (int index = 0; index < catalogue.count(); ++index) {
    ASSERT_NE(catalogue.settings(index), nullptr);
    EXPECT_NE(catalogue.settings(index)->name, LevelCatalogue::DefaultName(index)) << LevelFile::FileName(index);
  }
}

}  // namespace
