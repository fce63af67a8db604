#include "Course.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/LevelCheck.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
/// Barriers stand this much further off than promised, so rounding never eats the promise (m).
constexpr double kPlacementMargin = 0.006;
/// Free ground around everything on the course (m).
constexpr float kGroundBorder = 5.0f;

/// To `decimals` places, as the file will say it: the nearest float to the decimal number,
/// which is what reading the file back gives.
float Round(float value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const float rounded = static_cast<float>(std::round(static_cast<double>(value) * scale) / scale);
  return rounded == 0 ? 0.0f : rounded;  // no "-0"
}
float RoundYaw(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped > 180.0f) wrapped -= 360.0f;
  if (wrapped <= -180.0f) wrapped += 360.0f;
  return Round(wrapped, 2);
}
void RoundVector(core::Vector3& v) { v = {Round(v.x, 3), Round(v.y, 3), Round(v.z, 3)}; }
void RoundColor(platform::Color& c) { c = {Round(c.r, 3), Round(c.g, 3), Round(c.b, 3), Round(c.a, 3)}; }

/// Quarter turns about the origin keep every number exact (a swap and a sign).
void TurnPoint(float& x, float& z, int quarters) {
  for (int q = 0; q < quarters; ++q) {
    const float oldX = x;
    x = z;  // +90 degrees of yaw turns forward (+z) into right (+x)
    z = -oldX;
  }
}

void TurnLevel(LevelSettings& level, int quarters) {
  quarters = ((quarters % 4) + 4) % 4;
  if (quarters == 0) return;
  const float yaw = 90.0f * static_cast<float>(quarters);
  for (PathSegment& segment : level.path.segments) {
    for (GroundPose& pose : segment.poses) {
      TurnPoint(pose.x, pose.z, quarters);
      pose.yaw = RoundYaw(pose.yaw + yaw);
    }
  }
  TurnPoint(level.spawn.position.x, level.spawn.position.z, quarters);
  level.spawn.yaw = RoundYaw(level.spawn.yaw + yaw);
  TurnPoint(level.spot.position.x, level.spot.position.z, quarters);
  level.spot.yaw = RoundYaw(level.spot.yaw + yaw);
  for (BarrierSettings& barrier : level.barriers) {
    TurnPoint(barrier.position.x, barrier.position.z, quarters);
    barrier.yaw = RoundYaw(barrier.yaw + yaw);
  }
}

void RoundLevel(LevelSettings& level) {
  for (PathSegment& segment : level.path.segments) {
    for (GroundPose& pose : segment.poses) pose = {Round(pose.x, 3), Round(pose.z, 3), RoundYaw(pose.yaw)};
  }
  RoundVector(level.spawn.position);
  level.spawn.yaw = RoundYaw(level.spawn.yaw);
  SpotSettings& spot = level.spot;
  RoundVector(spot.position);
  spot.yaw = RoundYaw(spot.yaw);
  spot.bayWidth = Round(spot.bayWidth, 3);
  spot.bayLength = Round(spot.bayLength, 3);
  RoundVector(spot.triggerCenter);
  RoundVector(spot.triggerSize);
  for (BarrierSettings& barrier : level.barriers) {
    RoundVector(barrier.position);
    RoundVector(barrier.size);
    barrier.yaw = RoundYaw(barrier.yaw);
    RoundColor(barrier.color);
  }
  RoundColor(level.ground.color);
  RoundColor(level.ground.lineColor);
}

/// Grows [lo, hi] to hold every corner of a rect.
void Grow(const OrientedRect& rect, float& minX, float& minZ, float& maxX, float& maxZ) {
  for (float a : {-1.0f, 1.0f}) {
    for (float b : {-1.0f, 1.0f}) {
      float x, z;
      rect.Corner(a, b, x, z);
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minZ = std::min(minZ, z);
      maxZ = std::max(maxZ, z);
    }
  }
}

BarrierSettings FenceWall(float x, float z, float yaw, float length, const platform::Color& color) {
  BarrierSettings wall;
  wall.kind = BarrierKind::Wall;
  wall.position = {x, 0, z};
  wall.yaw = yaw;
  wall.size = {0.3f, 0.6f, length};
  wall.color = color;
  return wall;
}

}  // namespace

void PointFrom(const GroundPose& pose, double across, double along, double& x, double& z) {
  const double yaw = pose.yaw * kDegToRad;
  x = pose.x + across * std::cos(yaw) + along * std::sin(yaw);
  z = pose.z - across * std::sin(yaw) + along * std::cos(yaw);
}

void RightOf(const GroundPose& pose, double& x, double& z) {
  const double yaw = pose.yaw * kDegToRad;
  x = std::cos(yaw);
  z = -std::sin(yaw);
}

void ForwardOf(const GroundPose& pose, double& x, double& z) {
  const double yaw = pose.yaw * kDegToRad;
  x = std::sin(yaw);
  z = std::cos(yaw);
}

SpotSettings PerpendicularSpot(const GroundPose& end, bool reversedIn, float width, float length) {
  SpotSettings spot;
  // The car ends in the middle of the bay; the bay's yaw points from its opening inwards.
  spot.position = {end.x, 0, end.z};
  spot.yaw = reversedIn ? end.yaw + 180.0f : end.yaw;
  spot.bayWidth = width;
  spot.bayLength = length;
  spot.lines = BayLines::kOpenFront;
  // The trigger sits where only a car that is really in reaches: its near face is as deep
  // as the shortest car's leading end still reaches by kTriggerReach and a little more.
  const float half = kCarLength * 0.5f;
  const float shortHalf = LevelCheck::kShortCarLength * 0.5f;
  const float nearFace = shortHalf - LevelCheck::kTriggerReach - 0.15f;
  const float farFace = std::min(half + 0.1f, length * 0.5f - 0.05f);
  spot.triggerSize = {1.2f, 1.5f, farFace - nearFace};
  spot.triggerCenter = {0, 0.75f, (nearFace + farFace) * 0.5f};
  return spot;
}

SpotSettings ParallelSpot(const GroundPose& end, int kerbSide, float width, float length) {
  SpotSettings spot;
  spot.position = {end.x, 0, end.z};
  spot.yaw = end.yaw;
  spot.bayWidth = width;
  spot.bayLength = length;
  spot.lines = BayLines::kAll;
  // Deep here means near the kerb: the car has swung its whole side in.
  const float shortHalf = LevelCheck::kShortCarWidth * 0.5f;
  const float nearFace = shortHalf - LevelCheck::kTriggerReach - 0.1f;
  const float farFace = std::min(kCarWidth * 0.5f + 0.1f, width * 0.5f - 0.05f);
  spot.triggerSize = {farFace - nearFace, 1.5f, 1.6f};
  spot.triggerCenter = {static_cast<float>(kerbSide) * (nearFace + farFace) * 0.5f, 0.75f, 0};
  return spot;
}

std::optional<LevelSettings> Finish(const Course& course, std::string& why) {
  LevelSettings level;
  level.name = course.name;
  level.path.clearance = Round(course.clearance, 3);
  level.path.minTurnRadius = static_cast<float>(kMinTurnRadius);
  level.path.rearAxleOffset = static_cast<float>(kRearAxleOffset);
  level.path.carWidth = kCarWidth;
  level.path.carLength = kCarLength;
  if (course.path.minRadius() < kMinTurnRadius - 1e-9) {
    why = "an arc is tighter than the minimum turning radius";
    return std::nullopt;
  }
  level.path.segments = course.path.Sample(kPoseStep);
  level.spot = course.spot;
  RoundLevel(level);  // the path as the file will hold it, so the sweep sees the same poses
  const GroundPose& start = level.path.first();
  level.spawn.position = {start.x, 0, start.z};
  level.spawn.yaw = start.yaw;

  const LevelCheck::Sweep sweep = LevelCheck::SweepPath(level.path, kCarWidth, kCarLength);
  const OrientedRect bay = LevelCheck::Bay(level.spot);
  std::vector<OrientedRect> placed;
  for (const BarrierPlan& plan : course.barriers) {
    BarrierSettings barrier = plan.barrier;
    const double target = course.clearance + plan.extraGap + kPlacementMargin;
    auto at = [&](double t) {
      BarrierSettings moved = barrier;
      moved.position.x = static_cast<float>(barrier.position.x + plan.slideX * t);
      moved.position.z = static_cast<float>(barrier.position.z + plan.slideZ * t);
      return moved;
    };
    auto clear = [&](double t) { return LevelCheck::Clearance(sweep, LevelCheck::Footprint(at(t))) >= target; };
    bool ok = clear(0);
    if (!ok && (plan.slideX != 0 || plan.slideZ != 0) && clear(plan.maxSlide)) {
      double low = 0, high = plan.maxSlide;  // clear at high, not at low
      for (int i = 0; i < 22; ++i) {
        const double middle = 0.5 * (low + high);
        (clear(middle) ? high : low) = middle;
      }
      barrier = at(high);
      ok = true;
    }
    const OrientedRect footprint = LevelCheck::Footprint(barrier);
    if (ok && Overlaps(footprint, bay)) ok = false;
    for (const OrientedRect& other : placed) {
      if (ok && Distance(footprint, other) < 0.05f) ok = false;
    }
    if (!ok) {
      if (plan.required) {
        why = "a required barrier cannot stand clear of the path";
        return std::nullopt;
      }
      continue;
    }
    placed.push_back(footprint);
    level.barriers.push_back(barrier);
  }
  if (course.fitSpot) course.fitSpot(level);

  TurnLevel(level, course.quarterTurns);
  RoundLevel(level);

  // The ground: everything on the course plus a border, in whole metres, fenced in.
  float minX = std::numeric_limits<float>::infinity(), minZ = minX, maxX = -minX, maxZ = -minX;
  const LevelCheck::Sweep turned = LevelCheck::SweepPath(level.path, kCarWidth, kCarLength, 0.5f);
  for (const OrientedRect& car : turned.rects) Grow(car, minX, minZ, maxX, maxZ);
  for (const BarrierSettings& barrier : level.barriers) Grow(LevelCheck::Footprint(barrier), minX, minZ, maxX, maxZ);
  Grow(LevelCheck::Bay(level.spot), minX, minZ, maxX, maxZ);
  minX = std::floor(minX - kGroundBorder);
  minZ = std::floor(minZ - kGroundBorder);
  maxX = std::ceil(maxX + kGroundBorder);
  maxZ = std::ceil(maxZ + kGroundBorder);
  GroundSettings& ground = level.ground;
  ground.centerX = 0.5f * (minX + maxX);
  ground.centerZ = 0.5f * (minZ + maxZ);
  ground.width = maxX - minX;
  ground.length = maxZ - minZ;
  ground.color = course.groundColor;
  ground.lineColor = course.lineColor;
  const float inset = 0.4f;
  level.barriers.push_back(FenceWall(ground.centerX, minZ + inset, 90, ground.width - 2 * inset, course.fenceColor));
  level.barriers.push_back(FenceWall(ground.centerX, maxZ - inset, 90, ground.width - 2 * inset, course.fenceColor));
  level.barriers.push_back(
      FenceWall(minX + inset, ground.centerZ, 0, ground.length - 2 * inset - 0.6f, course.fenceColor));
  level.barriers.push_back(
      FenceWall(maxX - inset, ground.centerZ, 0, ground.length - 2 * inset - 0.6f, course.fenceColor));
  RoundLevel(level);

  why = LevelCheck::Problem(level);
  if (!why.empty()) return std::nullopt;
  return level;
}
