#include "CoursePieces.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Course.h"
#include "PathBuilder.h"
#include "PathWalker.h"
#include "Random.h"
#include "level/LevelCheck.h"

namespace {

constexpr PathGear kForward = PathGear::Forward;
constexpr PathGear kReverse = PathGear::Reverse;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
constexpr double kConeHalf = 0.225;
constexpr double kWallHalf = 0.15;
constexpr double kCarHalfWidth = kCarWidth * 0.5;

const platform::Color kCarColors[] = {
    {0.78f, 0.12f, 0.10f, 1}, {0.12f, 0.28f, 0.68f, 1}, {0.80f, 0.80f, 0.82f, 1}, {0.12f, 0.12f, 0.14f, 1},
    {0.95f, 0.95f, 0.93f, 1}, {0.15f, 0.48f, 0.25f, 1}, {0.95f, 0.75f, 0.10f, 1}, {0.45f, 0.30f, 0.60f, 1},
};

BarrierSettings Cone(double x, double z) {
  BarrierSettings cone;
  cone.kind = BarrierKind::Cone;
  cone.position = {static_cast<float>(x), 0, static_cast<float>(z)};
  cone.size = {0.45f, 0.75f, 0.45f};
  cone.color = {1.0f, 0.45f, 0.05f, 1};
  return cone;
}

/// A wall whose length runs along `yaw`.
BarrierSettings Wall(double x, double z, double yaw, double length, double height, const platform::Color& color) {
  BarrierSettings wall;
  wall.kind = BarrierKind::Wall;
  wall.position = {static_cast<float>(x), 0, static_cast<float>(z)};
  wall.yaw = static_cast<float>(yaw);
  wall.size = {0.3f, static_cast<float>(height), static_cast<float>(length)};
  wall.color = color;
  return wall;
}

BarrierSettings Kerb(double x, double z, double yaw, double length, const platform::Color& color) {
  BarrierSettings kerb;
  kerb.kind = BarrierKind::Kerb;
  kerb.position = {static_cast<float>(x), 0, static_cast<float>(z)};
  kerb.yaw = static_cast<float>(yaw);
  kerb.size = {0.3f, 0.15f, static_cast<float>(length)};
  kerb.color = color;
  return kerb;
}

BarrierSettings ParkedCar(Random& rng, double x, double z, double yaw) {
  BarrierSettings car;
  car.kind = BarrierKind::ParkedCar;
  car.position = {static_cast<float>(x), 0, static_cast<float>(z)};
  car.yaw = static_cast<float>(yaw);
  // A few models, as in a real car park (and a few meshes for the game to share).
  static constexpr float kModels[4][3] = {
      {1.8f, 1.45f, 4.2f}, {1.85f, 1.5f, 4.45f}, {1.9f, 1.48f, 4.65f}, {1.95f, 1.62f, 4.7f}};
  const float* model = kModels[rng.Int(0, 3)];
  car.size = {model[0], model[1], model[2]};
  car.color = kCarColors[rng.Int(0, 7)];
  return car;
}

void Plan(Course& course, const BarrierSettings& barrier, double slideX, double slideZ, double extraGap,
          double maxSlide, bool required) {
  BarrierPlan plan;
  plan.barrier = barrier;
  plan.slideX = slideX;
  plan.slideZ = slideZ;
  plan.extraGap = extraGap;
  plan.maxSlide = maxSlide;
  plan.required = required;
  course.barriers.push_back(plan);
}

GroundPose SpotFrame(const SpotSettings& spot) { return {spot.position.x, spot.position.z, spot.yaw}; }

/// Markers lining the way from `from` to `to` metres along the path, on one side (+1 the
/// car's right, -1 its left) or both (0). They stand back by the lane's extra gap and
/// slide out further where the car swings wide.
void Lane(Course& course, const PathWalker& walker, double from, double to, double spacing, int sides, BarrierKind kind,
          double low, double high, const Palette& palette, Random& rng) {
  for (double d = from; d <= to + 1e-9; d += spacing) {
    const GroundPose pose = walker.At(d);
    double rx, rz;
    RightOf(pose, rx, rz);
    for (int side : {-1, 1}) {
      if (sides != 0 && side != sides) continue;
      const double slack = rng.Uniform(low, high);
      const double half = kind == BarrierKind::Cone ? kConeHalf : kWallHalf;
      double x, z;
      PointFrom(pose, side * (kCarHalfWidth + course.clearance + slack + half), 0, x, z);
      BarrierSettings marker = kind == BarrierKind::Cone   ? Cone(x, z)
                               : kind == BarrierKind::Wall ? Wall(x, z, pose.yaw, spacing - 0.4, 1.0, palette.wall)
                                                           : Kerb(x, z, pose.yaw, spacing - 0.3, palette.kerb);
      Plan(course, marker, side * rx, side * rz, slack, 2.0, false);
    }
  }
}

/// A kerb across the back of a bay, and sometimes a wall behind it.
void BayBack(Course& course, const Palette& palette, Random& rng, bool wall) {
  const SpotSettings& spot = course.spot;
  const GroundPose frame = SpotFrame(spot);
  double fx, fz, x, z;
  ForwardOf(frame, fx, fz);
  PointFrom(frame, 0, spot.bayLength * 0.5 + 0.3, x, z);
  Plan(course, Kerb(x, z, spot.yaw + 90.0, spot.bayWidth + 0.4, palette.kerb), fx, fz, rng.Uniform(0.0, 0.2), 1.5,
       false);
  if (wall) {
    PointFrom(frame, 0, spot.bayLength * 0.5 + 1.3, x, z);
    Plan(course, Wall(x, z, spot.yaw + 90.0, spot.bayWidth * 3, 1.2, palette.wall), fx, fz, 0.3, 2.0, false);
  }
}

/// Cars parked in the bays beside the spot; the nearest ones make the bay tight. In bays
/// angled to the aisle each neighbour stands `stagger` metres further along per metre across.
void Neighbours(Course& course, Random& rng, const Difficulty& d, int perSide, bool required, double stagger = 0) {
  const SpotSettings& spot = course.spot;
  const GroundPose frame = SpotFrame(spot);
  double rx, rz;
  RightOf(frame, rx, rz);
  for (int k = 1; k <= perSide; ++k) {
    for (int s : {-1, 1}) {
      if (k > 1 && rng.Chance(0.3)) continue;  // an empty bay further along
      double x, z;
      const double across = s * (k * spot.bayWidth + rng.Uniform(-0.12, 0.12));
      PointFrom(frame, across, stagger * across + rng.Uniform(-0.3, 0.3), x, z);
      // Nose in, as angled bays are driven into; square bays take either way.
      const double facing = rng.Chance(0.5) && stagger == 0 ? 180.0 : 0.0;
      const double yaw = spot.yaw + facing + rng.Uniform(-3.0, 3.0);
      const double slack = k == 1 ? rng.Uniform(d.tightLow, d.tightHigh) : rng.Uniform(d.laneLow, d.laneHigh);
      Plan(course, ParkedCar(rng, x, z, yaw), s * rx, s * rz, slack, k == 1 ? 0.6 : 1.5, required && k == 1);
    }
  }
}

}  // namespace

// Pieces that start or continue a course.

void Approach(Draft& draft, Random& rng, const Difficulty& d, double length) {
  const double from = draft.path.length();
  draft.path.Straight(kForward, length);
  const double to = draft.path.length();
  draft.dress.push_back([=, &rng, &draft](Course& course, const PathWalker& walker) {
    Lane(course, walker, from + 1.5, to, 3.5, 0, BarrierKind::Cone, d.laneLow, d.laneHigh, draft.palette, rng);
  });
  draft.layout.push_back("approach");
}

/// Turns of large radius with straights between, lined with cones.
void Bends(Draft& draft, Random& rng, const Difficulty& d, int count, double radiusLow, double radiusHigh,
           double angleLow, double angleHigh) {
  const double from = draft.path.length();
  int side = rng.Sign();
  for (int k = 0; k < count; ++k) {
    const double radius = rng.Uniform(radiusLow, radiusHigh);  // one draw per statement: a fixed order
    draft.path.Arc(kForward, radius, side * rng.Uniform(angleLow, angleHigh));
    draft.path.Straight(kForward, rng.Uniform(3.0, 6.0));
    side = rng.Chance(0.7) ? -side : side;
  }
  const double to = draft.path.length();
  draft.dress.push_back([=, &rng, &draft](Course& course, const PathWalker& walker) {
    Lane(course, walker, from, to, 3.2, 0, BarrierKind::Cone, d.laneLow, d.laneHigh, draft.palette, rng);
  });
  draft.parts.push_back(count == 1 ? "a turn" : "bends");
  draft.layout.push_back(count == 1 ? "turn" : "bends");
}

/// Weaving round a row of cones: the cones stand on the row's line, the car passes each at
/// about the level's tight gap.
void Slalom(Draft& draft, Random& rng, const Difficulty& d, int cones) {
  draft.path.Straight(kForward, 2.0);
  const GroundPose start = draft.path.End();
  const double radius = rng.Uniform(7.6, 9.0);
  // How far the car's middle swings from the row at each cone.
  const double swing = kCarHalfWidth + kConeHalf + d.clearance + rng.Uniform(d.tightLow, d.tightHigh) + 0.2;
  const double turn = std::acos(1.0 - swing / radius) * kRadToDeg;
  int side = rng.Sign();
  const int firstSide = side;
  const double startHeading = draft.path.heading();
  draft.path.Arc(kForward, radius, side * turn);
  std::vector<GroundPose> apexes;
  for (int k = 0; k < cones; ++k) {
    draft.path.Arc(kForward, radius, -side * turn);
    apexes.push_back(draft.path.End());
    draft.path.Arc(kForward, radius, -side * turn);
    side = -side;
  }
  draft.path.Arc(kForward, radius, -(draft.path.heading() - startHeading) * kRadToDeg);
  draft.path.Straight(kForward, 2.5);
  // The row runs along the start heading, one swing to the side of the first turn.
  double rowX, rowZ;
  PointFrom(start, firstSide * swing, 0, rowX, rowZ);
  const double rowYaw = start.yaw / kRadToDeg;
  const double ux = std::sin(rowYaw), uz = std::cos(rowYaw);
  draft.dress.insert(draft.dress.begin(), [=, &rng, &draft](Course& course, const PathWalker&) {
    for (const GroundPose& apex : apexes) {
      const double along = (apex.x - rowX) * ux + (apex.z - rowZ) * uz;
      const double x = rowX + along * ux, z = rowZ + along * uz;
      double dx = x - apex.x, dz = z - apex.z;
      const double length = std::hypot(dx, dz);
      if (length < 1e-6) continue;
      dx /= length;
      dz /= length;
      Plan(course, Cone(x, z), dx, dz, 0, 1.0, true);
      // The outside of each swing gets a wall or cones further off.
      const double slack = rng.Uniform(d.laneLow, d.laneHigh);
      const double out = kCarHalfWidth + course.clearance + slack + kWallHalf;
      Plan(course, Wall(apex.x - dx * out, apex.z - dz * out, apex.yaw, 3.0, 1.0, draft.palette.wall), -dx, -dz, slack,
           2.0, false);
    }
  });
  draft.parts.push_back("slalom");
  draft.layout.push_back("slalom");
}

/// Narrow openings between two posts, after turns.
void Gates(Draft& draft, Random& rng, const Difficulty& d, int count, bool walls) {
  draft.path.Straight(kForward, 3.0);
  std::vector<double> gates;
  const double from = draft.path.length();
  int side = rng.Sign();
  for (int k = 0; k < count; ++k) {
    const double radius = rng.Uniform(8.0, 12.0);
    draft.path.Arc(kForward, radius, side * rng.Uniform(30.0, 60.0));
    const double straight = rng.Uniform(5.0, 7.5);
    gates.push_back(draft.path.length() + straight * 0.5);
    draft.path.Straight(kForward, straight);
    side = rng.Chance(0.75) ? -side : side;
  }
  const double to = draft.path.length();
  draft.dress.insert(draft.dress.begin(), [=, &rng, &draft](Course& course, const PathWalker& walker) {
    for (double at : gates) {
      const GroundPose pose = walker.At(at);
      double rx, rz;
      RightOf(pose, rx, rz);
      for (int s : {-1, 1}) {
        const double slack = rng.Uniform(d.tightLow, d.tightHigh);
        const double half = walls ? kWallHalf : kConeHalf;
        double x, z;
        PointFrom(pose, s * (kCarHalfWidth + course.clearance + slack + half), 0, x, z);
        const BarrierSettings post = walls ? Wall(x, z, pose.yaw, 1.5, 1.2, draft.palette.wall) : Cone(x, z);
        Plan(course, post, s * rx, s * rz, slack, 1.0, true);
      }
    }
  });
  draft.dress.push_back([=, &rng, &draft](Course& course, const PathWalker& walker) {
    Lane(course, walker, from, to, 3.0, 0, BarrierKind::Cone, d.laneLow, d.laneHigh, draft.palette, rng);
  });
  draft.parts.push_back(walls ? "wall gaps" : "cone gates");
  draft.layout.push_back(walls ? "wall gaps" : "cone gates");
}

/// S-bends between walls on both sides.
void Corridor(Draft& draft, Random& rng, const Difficulty& d, int bends) {
  draft.path.Straight(kForward, 3.0);
  const double from = draft.path.length();
  int side = rng.Sign();
  for (int k = 0; k < bends; ++k) {
    const double radius = rng.Uniform(7.6, 9.5);
    draft.path.Arc(kForward, radius, side * rng.Uniform(40.0, 75.0));
    draft.path.Straight(kForward, rng.Uniform(1.5, 4.0));
    side = -side;
  }
  draft.path.Straight(kForward, 2.0);
  const double to = draft.path.length();
  draft.dress.insert(draft.dress.begin(), [=, &rng, &draft](Course& course, const PathWalker& walker) {
    for (double at = from; at <= to; at += 2.6) {
      const GroundPose pose = walker.At(at);
      double rx, rz;
      RightOf(pose, rx, rz);
      for (int s : {-1, 1}) {
        const double slack = rng.Uniform(d.tightLow, d.tightHigh);
        double x, z;
        PointFrom(pose, s * (kCarHalfWidth + course.clearance + slack + kWallHalf), 0, x, z);
        Plan(course, Wall(x, z, pose.yaw, 2.2, 1.2, draft.palette.wall), s * rx, s * rz, slack, 1.2, false);
      }
    }
  });
  draft.parts.push_back("walled bends");
  draft.layout.push_back("walled bends");
}

void UTurn(Draft& draft, Random& rng, const Difficulty& d) {
  const GroundPose start = draft.path.End();
  const double approach = draft.path.length();
  const int side = rng.Sign();
  const double radius = rng.Uniform(7.8, 9.0);
  const double from = draft.path.length();
  draft.path.Arc(kForward, radius, side * 180.0);
  draft.path.Straight(kForward, rng.Uniform(3.0, 4.5));
  const double to = draft.path.length();
  draft.dress.insert(draft.dress.begin(), [=, &draft](Course& course, const PathWalker&) {
    // Down the middle, ending where the turn is centred (level with the rear axle), so the
    // only way on is round its end.
    const double length = std::max(4.0, approach - 1.0);
    double x, z;
    PointFrom(start, side * radius, -kRearAxleOffset - length * 0.5, x, z);
    Plan(course, Wall(x, z, start.yaw, length, 1.2, draft.palette.wall), 0, 0, 0, 0, true);
  });
  draft.dress.push_back([=, &rng, &draft](Course& course, const PathWalker& walker) {
    Lane(course, walker, from, to, 3.2, -side, BarrierKind::Cone, d.laneLow, d.laneHigh, draft.palette, rng);
  });
  draft.parts.push_back("U-turn");
  draft.layout.push_back("u-turn");
}

/// Straight into a bay ahead, along a lane of cones.
void ForwardIn(Draft& draft, Random& rng, const Difficulty& d) {
  const double from = draft.path.length();
  draft.path.Straight(kForward, rng.Uniform(7.0, 9.0));
  const double to = draft.path.length() - d.bayLength * 0.5 - 0.5;
  draft.spot = [d](const GroundPose& end) { return PerpendicularSpot(end, false, d.bayWidth, d.bayLength); };
  const bool wall = rng.Chance(0.5);
  draft.dress.insert(draft.dress.begin(), [=, &rng, &draft](Course& course, const PathWalker&) {
    BayBack(course, draft.palette, rng, wall);
  });
  draft.dress.push_back([=, &rng, &draft](Course& course, const PathWalker& walker) {
    Lane(course, walker, from + 1.0, to, 3.0, 0, BarrierKind::Cone, d.laneLow, d.laneHigh, draft.palette, rng);
  });
  draft.parts.push_back("straight in");
  draft.layout.push_back("forward in");
}

/// A quarter turn off an aisle into a bay between parked cars, a wall on the aisle's far side.
void TurnIn(Draft& draft, Random& rng, const Difficulty& d, double angle) {
  const GroundPose turnStart = draft.path.End();
  const int side = rng.Sign();
  draft.path.Arc(kForward, rng.Uniform(7.6, 8.6), side * angle);
  // The bays line the aisle: the next one over lies along it, so behind or ahead of this one.
  const double stagger = -side / std::tan(angle / kRadToDeg);
  draft.path.Straight(kForward, rng.Uniform(5.5, 7.5));
  draft.spot = [d](const GroundPose& end) { return PerpendicularSpot(end, false, d.bayWidth, d.bayLength); };
  draft.dress.insert(draft.dress.begin(), [=, &rng, &draft](Course& course, const PathWalker&) {
    Neighbours(course, rng, d, 3, true, angle < 89.0 ? stagger : 0.0);
    BayBack(course, draft.palette, rng, true);
    // The far side of the aisle, opposite the turn, along the way in.
    double rx, rz, x, z;
    RightOf(turnStart, rx, rz);
    const double slack = rng.Uniform(d.tightLow, d.tightHigh) + 0.2;
    PointFrom(turnStart, -side * (kCarHalfWidth + course.clearance + slack + kWallHalf), 2.0, x, z);
    Plan(course, Wall(x, z, turnStart.yaw, 14.0, 1.2, draft.palette.wall), -side * rx, -side * rz, slack, 2.0, false);
  });
  draft.parts.push_back(angle < 89.0 ? "angled bay" : "tight turn-in");
  draft.layout.push_back(angle < 89.0 ? "angled in" : "turn in");
}

/// Past the bay, then back into it with a quarter turn (or straight back from the start).
/// `runUp`: how far the car drives on before backing; after gates or a slalom it has to
/// clear them, since the car backs most of a turning radius the way it came.
void BackIn(Draft& draft, Random& rng, const Difficulty& d, bool parked, bool straightBack, double runUp) {
  GroundPose reverseStart;
  int side = rng.Sign();
  if (straightBack) {
    reverseStart = draft.path.End();
    draft.path.Straight(kReverse, rng.Uniform(9.0, 15.0));
    const double to = draft.path.length() - d.bayLength * 0.5 - 0.5;
    draft.dress.push_back([=, &rng, &draft](Course& course, const PathWalker& walker) {
      Lane(course, walker, 1.5, to, 3.5, 0, BarrierKind::Cone, d.laneLow, d.laneHigh, draft.palette, rng);
    });
  } else {
    draft.path.Straight(kForward, runUp);
    reverseStart = draft.path.End();
    draft.path.Arc(kReverse, rng.Uniform(7.6, 9.0), side * 90.0);
    draft.path.Straight(kReverse, rng.Uniform(4.8, 6.5));
  }
  draft.spot = [d](const GroundPose& end) { return PerpendicularSpot(end, true, d.bayWidth, d.bayLength); };
  const bool farWall = !straightBack && (parked || rng.Chance(0.5));
  draft.dress.insert(draft.dress.begin(), [=, &rng, &draft](Course& course, const PathWalker&) {
    if (parked) {
      Neighbours(course, rng, d, 3, true);
    } else {
      // Cones at the corners of the bay's opening.
      const GroundPose frame = SpotFrame(course.spot);
      double rx, rz;
      RightOf(frame, rx, rz);
      for (int s : {-1, 1}) {
        double x, z;
        const double slack = rng.Uniform(d.tightLow, d.tightHigh);
        PointFrom(frame, s * (course.spot.bayWidth * 0.5 + 0.35), -course.spot.bayLength * 0.5, x, z);
        Plan(course, Cone(x, z), s * rx, s * rz, slack, 1.0, false);
      }
    }
    BayBack(course, draft.palette, rng, parked);
    if (farWall) {
      // The front swings out across the aisle while the car backs round.
      double rx, rz, x, z;
      RightOf(reverseStart, rx, rz);
      const double slack = rng.Uniform(d.tightLow, d.tightHigh);
      PointFrom(reverseStart, side * (kCarHalfWidth + course.clearance + slack + kWallHalf), -2.0, x, z);
      Plan(course, Wall(x, z, reverseStart.yaw, 16.0, 1.2, draft.palette.wall), side * rx, side * rz, slack, 3.0,
           parked);
    }
  });
  draft.parts.push_back(straightBack ? "straight back in" : parked ? "tight back-in" : "back in");
  draft.layout.push_back(straightBack ? "straight back in" : parked ? "back in between cars" : "back in");
}

/// Past a gap along the kerb, then back into it along an S. `runUp` as for BackIn; the car
/// ends about one S plus a parked car behind where it stopped.
void ParallelIn(Draft& draft, Random& rng, const Difficulty& d, bool parked, bool farWall, double runUp) {
  const int kerbSide = rng.Sign();
  const double radius = rng.Uniform(7.6, 8.6);
  // From the driving lane to the parking lane: clear of the parked cars while passing them.
  const double offset = kCarHalfWidth + 0.975 + d.clearance + rng.Uniform(d.tightLow + 0.1, d.tightHigh + 0.3);
  const double turn = std::acos(1.0 - offset / (2.0 * radius)) * kRadToDeg;
  draft.path.Straight(kForward, runUp);
  const GroundPose lane = draft.path.End();
  draft.path.Arc(kReverse, radius, -kerbSide * turn);
  draft.path.Arc(kReverse, radius, kerbSide * turn);
  draft.path.Straight(kForward, rng.Uniform(0.4, 0.8));
  const float width = static_cast<float>(rng.Uniform(2.4, 2.6));
  draft.spot = [=](const GroundPose& end) { return ParallelSpot(end, kerbSide, width, 5.4f); };
  draft.dress.insert(draft.dress.begin(), [=, &rng, &draft](Course& course, const PathWalker&) {
    const SpotSettings& spot = course.spot;
    const GroundPose frame = SpotFrame(spot);
    double fx, fz, rx, rz;
    ForwardOf(frame, fx, fz);
    RightOf(frame, rx, rz);
    for (int s : {-1, 1}) {  // behind and ahead of the gap
      const double slack = rng.Uniform(d.tightLow, d.tightHigh);
      double x, z;
      if (parked) {
        PointFrom(frame, kerbSide * rng.Uniform(0.0, 0.15), s * (spot.bayLength * 0.5 + 2.6), x, z);
        Plan(course, ParkedCar(rng, x, z, spot.yaw + rng.Uniform(-2.0, 2.0)), s * fx, s * fz, slack, 6.0, true);
        PointFrom(frame, 0, s * (spot.bayLength * 0.5 + 8.2), x, z);
        Plan(course, ParkedCar(rng, x, z, spot.yaw), s * fx, s * fz, 0.6, 8.0, false);
      } else {
        for (int c : {-1, 1}) {
          PointFrom(frame, c * 0.6, s * (spot.bayLength * 0.5 + 0.3), x, z);
          Plan(course, Cone(x, z), s * fx, s * fz, slack, 6.0, true);
        }
      }
    }
    for (double along = -13.5; along <= 13.5; along += 6.75) {
      double x, z;
      PointFrom(frame, kerbSide * (spot.bayWidth * 0.5 + 0.3), along, x, z);
      Plan(course, Kerb(x, z, spot.yaw, 6.5, draft.palette.kerb), kerbSide * rx, kerbSide * rz, 0.1, 1.0, false);
    }
    if (farWall) {
      double lx, lz;
      RightOf(lane, lx, lz);
      for (double along = -10.0; along <= 12.0; along += 5.5) {
        const double slack = rng.Uniform(d.tightLow, d.tightHigh);
        double x, z;
        PointFrom(lane, -kerbSide * (kCarHalfWidth + course.clearance + slack + kWallHalf), along, x, z);
        Plan(course, Wall(x, z, lane.yaw, 5.2, 1.2, draft.palette.wall), -kerbSide * lx, -kerbSide * lz, slack, 2.5,
             false);
      }
    }
  });
  // The painted bay fills the gap the barriers left, centred on where the car ends.
  draft.fitSpot = [](LevelSettings& level) {
    SpotSettings& spot = level.spot;
    const OrientedRect bay = LevelCheck::Bay(spot);
    double room = 4.5;  // half the gap, at most
    for (const BarrierSettings& barrier : level.barriers) {
      if (barrier.kind == BarrierKind::Kerb) continue;
      float across, along;
      bay.ToLocal(barrier.position.x, barrier.position.z, across, along);
      if (std::fabs(across) > spot.bayWidth * 0.5f + 0.5f) continue;
      const OrientedRect foot = LevelCheck::Footprint(barrier);
      // How far the barrier reaches toward the bay's middle along the road.
      const double reach = foot.halfWidth * std::fabs(foot.cosYaw * bay.sinYaw - foot.sinYaw * bay.cosYaw) +
                           foot.halfLength * std::fabs(foot.sinYaw * bay.sinYaw + foot.cosYaw * bay.cosYaw);
      room = std::min(room, std::fabs(along) - reach);
    }
    spot.bayLength = static_cast<float>(2.0 * room - 0.3);
  };
  draft.parts.push_back(parked ? "parallel between cars" : "parallel park");
  draft.layout.push_back(parked ? (farWall ? "parallel between cars and wall" : "parallel between cars")
                                : "parallel between cones");
}
