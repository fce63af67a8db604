/*
 * Tests a level's reference path with rectangles seen from above. SweepPath turns the path into
 * closely spaced car rectangles plus a slack, the distance the car may stray between them. The
 * other checks hold that sweep against rectangles built from the barriers, bay, trigger and
 * ground. Problem makes one sweep, runs the spot, bounds and clearance checks on it in that order
 * and returns the first complaint, or an empty string when none has one.
 */
#include "level/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

/// The turn from a to b the short way round (degrees, -180 to 180).
float YawDelta(float a, float b) {
  // fmod leaves a value between -360 and 360, so one correction is enough. From 350 to 10 the
  // difference is -340, which becomes a turn of 20.
  float delta = std::fmod(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return delta;
}

template <class... Args>
std::string Describe(const char* format, Args... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

}  // namespace

LevelCheck::Sweep LevelCheck::SweepPath(const LevelPath& path, float carWidth, float carLength, float step) {
  Sweep sweep;
  const float reach = std::sqrt(carWidth * carWidth + carLength * carLength) * 0.5f;
  auto add = [&](float x, float z, float yaw, int segment, int pose) {
    sweep.rects.push_back(OrientedRect::Make(x, z, yaw, carWidth, carLength));
    sweep.segment.push_back(segment);
    sweep.pose.push_back(pose);
  };
  for (int s = 0; s < static_cast<int>(path.segments.size()); ++s) {
    const std::vector<GroundPose>& poses = path.segments[s].poses;
    if (poses.empty()) continue;
    add(poses[0].x, poses[0].z, poses[0].yaw, s, 0);
    for (int i = 1; i < static_cast<int>(poses.size()); ++i) {
      const GroundPose& from = poses[i - 1];
      const GroundPose& to = poses[i];
      const float turn = YawDelta(from.yaw, to.yaw);
      const float moved = std::hypot(to.x - from.x, to.z - from.z);
      const float swing = reach * std::fabs(turn) * kDegToRad;  // how far a corner swings
      // The larger of travel and swing sets the step count, so a turn on the spot is sampled too.
      // With 0.3 m of travel, 0.42 m of swing and a 0.05 m step that gives 9 steps and a slack of
      // 0.04 m. The minimum of 1 keeps two equal poses from dividing by zero.
      const int steps = std::max(1, static_cast<int>(std::ceil(std::max(moved, swing) / step)));
      // Any point of the car travels at most moved + swing between two poses, so over one
      // step it stays within half of that of the rect at one end or the other.
      sweep.slack = std::max(sweep.slack, 0.5f * (moved + swing) / static_cast<float>(steps));
      // Pose i - 1 already has its rectangle, so counting starts at 1; the last step lands on pose
      // i.
      for (int k = 1; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        add(from.x + (to.x - from.x) * t, from.z + (to.z - from.z) * t, from.yaw + turn * t, s, i - 1);
      }
    }
  }
  return sweep;
}

float LevelCheck::Clearance(const Sweep& sweep, const OrientedRect& obstacle) {
  float best = std::numeric_limits<float>::infinity();
  const float obstacleRadius = obstacle.radius();
  for (const OrientedRect& car : sweep.rects) {
    const float apart = std::hypot(car.x - obstacle.x, car.z - obstacle.z) - car.radius() - obstacleRadius;
    if (apart >= best) continue;  // cannot come closer than the best so far
    best = std::min(best, Distance(car, obstacle));
  }
  return best - sweep.slack;
}

LevelCheck::ClearanceReport LevelCheck::MeasureClearance(const LevelSettings& level) {
  return MeasureClearance(level, SweepPath(level.path, level.path.carWidth, level.path.carLength));
}

LevelCheck::ClearanceReport LevelCheck::MeasureClearance(const LevelSettings& level, const Sweep& sweep) {
  ClearanceReport report;
  for (int b = 0; b < static_cast<int>(level.barriers.size()); ++b) {
    const OrientedRect obstacle = Footprint(level.barriers[b]);
    const float obstacleRadius = obstacle.radius();
    for (std::size_t r = 0; r < sweep.rects.size(); ++r) {
      const OrientedRect& car = sweep.rects[r];
      const float apart = std::hypot(car.x - obstacle.x, car.z - obstacle.z) - car.radius() - obstacleRadius;
      // The report starts at infinity, so the first pair is measured in full. After that, this
      // cheap test skips pairs that cannot beat the best gap.
      if (apart - sweep.slack >= report.clearance) continue;
      const float gap = Distance(car, obstacle) - sweep.slack;
      if (gap < report.clearance) {
        report = {gap, b, sweep.segment[r], sweep.pose[r]};
      }
    }
  }
  return report;
}

std::string LevelCheck::SpotProblem(const LevelSettings& level) {
  return SpotProblem(level, SweepPath(level.path, level.path.carWidth, level.path.carLength));
}

std::string LevelCheck::SpotProblem(const LevelSettings& level, const Sweep& sweep) {
  const LevelPath& path = level.path;
  if (path.empty() || sweep.rects.empty()) return "the level has no reference path";
  const OrientedRect bay = Bay(level.spot);
  const OrientedRect trigger = Trigger(level.spot);
  if (!bay.ContainsRect(trigger, 0.01f)) return "the trigger box reaches outside the painted bay";

  const GroundPose& end = path.last();
  if (!bay.ContainsRect(Footprint(end, path.carWidth, path.carLength), 0.02f)) {
    return "the path's last pose leaves the car outside the painted bay";
  }
  // The car has to reach a little way into the trigger, not just graze it.
  OrientedRect core = trigger;
  // A half width of 1 m shrinks to 0.8 m. One smaller than the reach shrinks to a line instead of
  // going negative.
  core.halfWidth = std::max(trigger.halfWidth - kTriggerReach, 0.0f);
  core.halfLength = std::max(trigger.halfLength - kTriggerReach, 0.0f);
  if (!Overlaps(Footprint(end, path.carWidth, path.carLength), core)) {
    return Describe("a %.1f m car at the path's last pose does not reach %.2f m into the trigger",
                    static_cast<double>(path.carLength), static_cast<double>(kTriggerReach));
  }
  // A shorter car reaches less far from the same pose: 1.8 m from middle to end at 3.6 m length,
  // against 2.25 m at 4.5 m. Passing with the path's car therefore does not settle it.
  if (!Overlaps(Footprint(end, kShortCarWidth, kShortCarLength), core)) {
    return Describe("a %.1f m car at the path's last pose does not reach %.2f m into the trigger",
                    static_cast<double>(kShortCarLength), static_cast<double>(kTriggerReach));
  }
  // The rectangles are in driving order, so the first overlap is the first touch. Only that one is
  // judged, and the break ends the search.
  for (const OrientedRect& car : sweep.rects) {
    if (!Overlaps(car, trigger)) continue;
    if (!bay.Contains(car.x, car.z)) {
      return Describe("the car first touches the trigger at (%.2f, %.2f), before its middle is in the bay",
                      static_cast<double>(car.x), static_cast<double>(car.z));
    }
    break;
  }
  return {};
}

std::string LevelCheck::BoundsProblem(const LevelSettings& level, const Sweep& sweep) {
  // The margin comes off both sides: ground 40 m wide has a half width of 20 m, cut to 19 m for
  // the car. Barriers are held against the full ground further down.
  OrientedRect ground = Ground(level.ground);
  ground.halfWidth -= kGroundMargin;
  ground.halfLength -= kGroundMargin;
  for (const OrientedRect& car : sweep.rects) {
    if (!ground.ContainsRect(car)) {
      return Describe("the path takes the car within %.1f m of the ground's edge near (%.2f, %.2f)",
                      static_cast<double>(kGroundMargin), static_cast<double>(car.x), static_cast<double>(car.z));
    }
  }
  const OrientedRect whole = Ground(level.ground);
  for (std::size_t b = 0; b < level.barriers.size(); ++b) {
    if (!whole.ContainsRect(Footprint(level.barriers[b]), 0.01f)) {
      return Describe("barriers[%zu] stands off the ground", b);
    }
  }
  return {};
}

std::string LevelCheck::Problem(const LevelSettings& level) {
  const Sweep sweep = SweepPath(level.path, level.path.carWidth, level.path.carLength);
  // This check has to come first: it refuses an empty path, which the later car tests would let
  // through because they have no rectangles to measure.
  if (std::string problem = SpotProblem(level, sweep); !problem.empty()) return problem;
  if (std::string problem = BoundsProblem(level, sweep); !problem.empty()) return problem;
  const ClearanceReport report = MeasureClearance(level, sweep);
  // A gap equal to the promise is accepted. Without barriers the clearance stays infinite, so the
  // -1 indices do not reach the message.
  if (report.clearance < level.path.clearance) {
    return Describe(
        "the car passes %.3f m from barriers[%d] (path segment %d, near pose %d), closer than the promised "
        "%.3f m",
        static_cast<double>(report.clearance), report.barrier, report.segment, report.pose,
        static_cast<double>(level.path.clearance));
  }
  return {};
}

OrientedRect LevelCheck::Footprint(const BarrierSettings& barrier) {
  return OrientedRect::Make(barrier.position.x, barrier.position.z, barrier.yaw, barrier.size.x, barrier.size.z);
}

OrientedRect LevelCheck::Footprint(const GroundPose& pose, float carWidth, float carLength) {
  return OrientedRect::Make(pose.x, pose.z, pose.yaw, carWidth, carLength);
}

OrientedRect LevelCheck::Bay(const SpotSettings& spot) {
  return OrientedRect::Make(spot.position.x, spot.position.z, spot.yaw, spot.bayWidth, spot.bayLength);
}

// The trigger's centre is given in the bay's frame and turns with it. At yaw 90 a centre 1 m along
// the bay lands 1 m further in world x, with z unchanged.
OrientedRect LevelCheck::Trigger(const SpotSettings& spot) {
  const float radians = spot.yaw * kDegToRad;
  const float c = std::cos(radians), s = std::sin(radians);
  // Local (across, along) to world: across runs along right (c, -s), along along forward (s, c).
  const float x = spot.position.x + spot.triggerCenter.x * c + spot.triggerCenter.z * s;
  const float z = spot.position.z - spot.triggerCenter.x * s + spot.triggerCenter.z * c;
  return OrientedRect::Make(x, z, spot.yaw, spot.triggerSize.x, spot.triggerSize.z);
}

OrientedRect LevelCheck::Ground(const GroundSettings& ground) {
  return OrientedRect::Make(ground.centerX, ground.centerZ, 0, ground.width, ground.length);
}
