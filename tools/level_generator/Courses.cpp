#include "Courses.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "Course.h"
#include "CoursePieces.h"
#include "PathWalker.h"
#include "Random.h"

namespace {

constexpr PathGear kForward = PathGear::Forward;

/// 0 at `first`, 1 at `last`.
double Progress(int index, int first, int last) {
  return std::clamp(static_cast<double>(index - first) / std::max(1, last - first), 0.0, 1.0);
}
double Mix(double a, double b, double t) { return a + (b - a) * t; }

/// The difficulty curve, as the player meets it:
/// - 0-9: one lesson each (below), in wide bays; 10-19: one turn, then two, the bays narrowing;
/// - 20-29: backing into a bay, straight at first, then with a quarter turn;
/// - 30-39: parallel parking, between cones and then between parked cars;
/// - 40-54: narrow gaps between cones and walls, later ending by backing in;
/// - 55-79: tight bays between parked cars (turning in, backing in), then parallel parking
///   between cars with a wall across the road;
/// - 80-149 (replayed at random once the catalogue is done): a slalom, gaps or walled bends
///   followed by a tight finish, almost always in reverse.
/// The promised gap falls from 0.6 m to 0.35 m, and the barriers that shape a level stand
/// ever closer to that promise.
Difficulty DifficultyFor(int index) {
  Difficulty d;
  if (index < 5) {
    d.clearance = 0.6f;
    d.laneLow = 0.9, d.laneHigh = 1.5;
    d.bayWidth = static_cast<float>(Mix(4.0, 3.6, Progress(index, 0, 4)));
    d.bayLength = 6.2f;
  } else if (index < 20) {
    const double t = Progress(index, 5, 19);
    d.clearance = index < 10 ? 0.6f : 0.55f;
    d.laneLow = Mix(0.8, 0.45, t), d.laneHigh = Mix(1.3, 0.8, t);
    d.bayWidth = static_cast<float>(Mix(3.6, 3.3, t));
    d.bayLength = 6.0f;
  } else if (index < 30) {
    const double t = Progress(index, 20, 29);
    d.clearance = static_cast<float>(Mix(0.55, 0.5, t));
    d.laneLow = 0.45, d.laneHigh = 0.8;
    d.tightLow = Mix(0.45, 0.25, t), d.tightHigh = Mix(0.7, 0.45, t);
    d.bayWidth = static_cast<float>(Mix(3.3, 3.1, t));
    d.bayLength = 5.8f;
  } else if (index < 40) {
    const double t = Progress(index, 30, 39);
    d.clearance = 0.5f;
    d.laneLow = 0.4, d.laneHigh = 0.7;
    d.tightLow = Mix(0.4, 0.15, t), d.tightHigh = Mix(0.6, 0.3, t);
  } else if (index < 55) {
    const double t = Progress(index, 40, 54);
    d.clearance = static_cast<float>(Mix(0.5, 0.45, t));
    d.laneLow = 0.35, d.laneHigh = 0.6;
    d.tightLow = Mix(0.3, 0.06, t), d.tightHigh = Mix(0.45, 0.15, t);
    d.bayWidth = static_cast<float>(Mix(3.1, 2.9, t));
    d.bayLength = 5.8f;
  } else if (index < 80) {
    const double t = Progress(index, 55, 79);
    d.clearance = static_cast<float>(Mix(0.45, 0.4, t));
    d.laneLow = 0.3, d.laneHigh = 0.5;
    d.tightLow = Mix(0.2, 0.03, t), d.tightHigh = Mix(0.3, 0.1, t);
    d.bayWidth = static_cast<float>(Mix(2.9, 2.7, t));
    d.bayLength = 5.6f;
  } else {
    const double t = Progress(index, 80, 149);
    d.clearance = static_cast<float>(Mix(0.4, 0.35, t));
    d.laneLow = 0.2, d.laneHigh = 0.4;
    d.tightLow = 0.0, d.tightHigh = Mix(0.08, 0.03, t);
    d.bayWidth = static_cast<float>(Mix(2.7, 2.5, t));
    d.bayLength = 5.4f;
  }
  return d;
}

/// The first levels each teach one thing, in the order a new player learns them.
constexpr const char* kLessonNames[] = {
    "Straight in", "First turn", "Backing up",          "Slalom",     "Parallel park",
    "Tight gap",   "U-turn",     "Back round a corner", "Angled bay", "All together",
};
constexpr int kLessonCount = static_cast<int>(std::size(kLessonNames));

void DrawLesson(int index, Random& rng, const Difficulty& d, Draft& draft) {
  switch (index) {
    case 0:
      Approach(draft, rng, d, rng.Uniform(8.0, 14.0));
      ForwardIn(draft, rng, d);
      break;
    case 1:
      Approach(draft, rng, d, rng.Uniform(4.0, 7.0));
      Bends(draft, rng, d, 1, 12.0, 16.0, 50.0, 75.0);
      ForwardIn(draft, rng, d);
      break;
    case 2:
      BackIn(draft, rng, d, false, true, 0);
      break;
    case 3:
      Approach(draft, rng, d, rng.Uniform(3.0, 5.0));
      Slalom(draft, rng, d, 3);
      ForwardIn(draft, rng, d);
      break;
    case 4:
      Approach(draft, rng, d, rng.Uniform(3.0, 6.0));
      ParallelIn(draft, rng, d, true, false, rng.Uniform(7.0, 10.0));
      break;
    case 5:
      Approach(draft, rng, d, rng.Uniform(3.0, 5.0));
      Gates(draft, rng, d, 1, true);
      ForwardIn(draft, rng, d);
      break;
    case 6:
      Approach(draft, rng, d, rng.Uniform(10.0, 13.0));
      UTurn(draft, rng, d);
      ForwardIn(draft, rng, d);
      break;
    case 7:
      Approach(draft, rng, d, rng.Uniform(5.0, 9.0));
      BackIn(draft, rng, d, false, false, rng.Uniform(3.0, 6.0));
      break;
    case 8:
      Approach(draft, rng, d, rng.Uniform(6.0, 10.0));
      TurnIn(draft, rng, d, 55.0);
      break;
    default:
      Approach(draft, rng, d, rng.Uniform(3.0, 5.0));
      Bends(draft, rng, d, 1, 12.0, 16.0, 30.0, 50.0);
      Slalom(draft, rng, d, 2);
      draft.path.Straight(kForward, 2.0);
      BackIn(draft, rng, d, false, false, rng.Uniform(7.0, 10.0));
      break;
  }
}

/// The pieces of level `index`, in order.
void DrawCourse(int index, Random& rng, const Difficulty& d, Draft& draft) {
  if (index < kLessonCount) {
    DrawLesson(index, rng, d, draft);
  } else if (index < 15) {
    Approach(draft, rng, d, rng.Uniform(4.0, 7.0));
    Bends(draft, rng, d, 1, 9.5, 14.0, 45.0, 90.0);
    ForwardIn(draft, rng, d);
  } else if (index < 20) {
    Approach(draft, rng, d, rng.Uniform(3.0, 6.0));
    Bends(draft, rng, d, 2, 9.0, 13.0, 35.0, 80.0);
    ForwardIn(draft, rng, d);
  } else if (index < 23) {
    BackIn(draft, rng, d, false, true, 0);
  } else if (index < 30) {
    Approach(draft, rng, d, rng.Uniform(5.0, 9.0));
    BackIn(draft, rng, d, false, false, rng.Uniform(3.0, 6.0));
  } else if (index < 40) {
    Approach(draft, rng, d, rng.Uniform(3.0, 6.0));
    ParallelIn(draft, rng, d, index >= 35, false, rng.Uniform(7.0, 10.0));
  } else if (index < 47) {
    Approach(draft, rng, d, rng.Uniform(3.0, 5.0));
    Gates(draft, rng, d, index < 44 ? 2 : 3, index >= 44);
    ForwardIn(draft, rng, d);
  } else if (index < 55) {
    Approach(draft, rng, d, rng.Uniform(3.0, 5.0));
    Gates(draft, rng, d, 2, index % 2 == 0);
    BackIn(draft, rng, d, false, false, rng.Uniform(7.0, 10.0));
  } else if (index < 62) {
    Approach(draft, rng, d, rng.Uniform(6.0, 10.0));
    TurnIn(draft, rng, d);
  } else if (index < 70) {
    Approach(draft, rng, d, rng.Uniform(5.0, 9.0));
    BackIn(draft, rng, d, true, false, rng.Uniform(3.0, 6.0));
  } else if (index < 80) {
    Approach(draft, rng, d, rng.Uniform(3.0, 5.0));
    if (index >= 75) Gates(draft, rng, d, 1, true);
    ParallelIn(draft, rng, d, true, index >= 73, index >= 75 ? rng.Uniform(16.0, 19.0) : rng.Uniform(7.0, 10.0));
  } else {
    // The hardest: a test of control on the way, then a tight finish.
    Approach(draft, rng, d, rng.Uniform(3.0, 5.0));
    switch (rng.Int(0, 5)) {
      case 0:
        Slalom(draft, rng, d, rng.Int(3, 4));
        draft.path.Straight(kForward, 2.0);
        BackIn(draft, rng, d, true, false, rng.Uniform(7.0, 10.0));
        break;
      case 1:
        Gates(draft, rng, d, 2, true);
        ParallelIn(draft, rng, d, true, true, rng.Uniform(16.0, 19.0));
        break;
      case 2:
        Corridor(draft, rng, d, rng.Int(2, 3));
        TurnIn(draft, rng, d);
        break;
      case 3:
        Slalom(draft, rng, d, 3);
        ParallelIn(draft, rng, d, true, true, rng.Uniform(16.0, 19.0));
        break;
      case 4:
        Corridor(draft, rng, d, 2);
        draft.path.Straight(kForward, 2.0);
        BackIn(draft, rng, d, true, false, rng.Uniform(7.0, 10.0));
        break;
      default:
        Gates(draft, rng, d, 2, rng.Chance(0.5));
        Slalom(draft, rng, d, 2);
        BackIn(draft, rng, d, true, false, rng.Uniform(7.0, 10.0));
        break;
    }
  }
}

std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

std::optional<LevelSettings> GenerateLevel(int index, std::uint64_t seed, int& attempts, std::string& why,
                                           std::vector<std::string>* layout) {
  // Each level draws from its own stream, so re-tuning one level leaves the others alone.
  Random rng(seed ^ (0xA24BAED4963EE407ull * static_cast<std::uint64_t>(index + 1)));
  const Difficulty difficulty = DifficultyFor(index);
  constexpr int kAttempts = 200;
  for (attempts = 1; attempts <= kAttempts; ++attempts) {
    Draft draft;
    const double grey = rng.Uniform(0.28, 0.4);
    const platform::Color ground{static_cast<float>(grey), static_cast<float>(grey + 0.01),
                                 static_cast<float>(grey + 0.03), 1};
    const double stone = rng.Uniform(0.6, 0.8);
    draft.palette.wall = {static_cast<float>(stone + 0.04), static_cast<float>(stone), static_cast<float>(stone - 0.05),
                          1};
    if (index >= 40 && rng.Chance(0.3)) draft.palette.wall = {0.72f, 0.2f, 0.16f, 1};  // brick
    DrawCourse(index, rng, difficulty, draft);

    Course course(draft.path);
    course.clearance = difficulty.clearance;
    course.groundColor = ground;
    course.lineColor =
        rng.Chance(0.25) ? platform::Color{0.96f, 0.82f, 0.15f, 1} : platform::Color{0.95f, 0.95f, 0.92f, 1};
    course.quarterTurns = index < 5 ? 0 : rng.Int(0, 3);
    course.spot = draft.spot(draft.path.End());
    course.fitSpot = draft.fitSpot;
    std::string name;
    for (const std::string& part : draft.parts) name += (name.empty() ? "" : ", ") + part;
    course.name = index < kLessonCount ? kLessonNames[index] : Capitalised(name.empty() ? "straight in" : name);
    const PathWalker walker(draft.path);
    for (const auto& dress : draft.dress) dress(course, walker);
    // Required barriers stand first, so a marker never takes their place.
    std::stable_partition(course.barriers.begin(), course.barriers.end(),
                          [](const BarrierPlan& plan) { return plan.required; });
    if (std::optional<LevelSettings> level = Finish(course, why)) {
      if (layout) *layout = draft.layout;
      return level;
    }
  }
  attempts = kAttempts;
  return std::nullopt;
}
