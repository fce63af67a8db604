/*
 * Drives delayed calls, routines, tweens and the clock frame by frame and checks in which game
 * time each one acts. Most tests build their own TestWorld, start work on an object in it, advance
 * game or real time, then read counters that the callbacks left behind. The Timed component is the
 * shared probe: its routines append to one list of steps, and its delayed call keeps a count and a
 * time. The last test feeds frame lengths straight to a Clock, with no world around it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/testing/TestWorld.h"

using platform::TestWorld;

namespace {

/// Counts what its timers did, at which game time.
class Timed : public platform::Component {
 public:
  int neutralCalls = 0;
  // Stays at -1 until the first call, so a call that never ran can't pass for one made at time 0.
  double lastNeutralAt = -1;
  std::vector<std::string> steps;

  // Records the time of the frame that ran the call, which may be up to one frame later than the
  // moment it was due.
  void NeutralCar() {
    ++neutralCalls;
    lastNeutralAt = engine().time().frameTime();
  }

  // The waits add up, so the last step is due 8 s after the start. "begin" is pushed before the
  // first wait, which lets a test tell a routine that started and was stopped from one that never
  // ran.
  platform::Routine GameWaits() {
    steps.push_back("begin");
    co_await platform::WaitForSeconds{6};
    steps.push_back("after 6 game s");
    co_await platform::WaitForSeconds{2};
    steps.push_back("after 8 game s");
  }

  // Its steps say "real" and it pushes no "begin", so they can share the list with GameWaits and
  // still be counted apart.
  platform::Routine RealWaits() {
    co_await platform::WaitForSecondsRealtime{6};
    steps.push_back("after 6 real s");
    co_await platform::WaitForSecondsRealtime{2};
    steps.push_back("after 8 real s");
  }
};

struct TimeScaleCase {
  const char* name;
  float scale;
  int gameRoutineSteps;  // steps of the game-time routine after 14 s of real time
  int neutralCalls;      // a 1 s delayed call, after 14 s of real time
};

class TimersAtScale : public ::testing::TestWithParam<TimeScaleCase> {};

TEST_P(TimersAtScale, GameWaitsFollowTheScaleAndRealWaitsIgnoreIt) {
  const TimeScaleCase c = GetParam();
  TestWorld world;
  // Set before anything is started, so all 14 s run at the one scale.
  world.time().SetTimeScale(c.scale);
  Timed& timed = world.engine().CreateObject("timed").AddComponent<Timed>();
  timed.Invoke(&Timed::NeutralCar, "NeutralCar", 1.0);
  timed.StartRoutine(timed.GameWaits());
  timed.StartRoutine(timed.RealWaits());

  world.AdvanceRealTime(14);
  int gameSteps = 0;
  // Each match adds 1. "begin" needs its own test because it lacks the word "game"; at full speed
  // the three steps of GameWaits give 3 and those of RealWaits add nothing.
  for (const std::string& step : timed.steps) gameSteps += step.find("game") != std::string::npos || step == "begin";
  EXPECT_EQ(gameSteps, c.gameRoutineSteps);
  EXPECT_EQ(timed.neutralCalls, c.neutralCalls);
  // Real-time waits finish whatever the scale, the boot sequence relies on it.
  EXPECT_NE(std::find(timed.steps.begin(), timed.steps.end(), "after 8 real s"), timed.steps.end());
}

INSTANTIATE_TEST_SUITE_P(Scales, TimersAtScale,
                         ::testing::Values(TimeScaleCase{"Stopped", 0.0f, 1, 0},     // game time stands still
                                           TimeScaleCase{"HalfSpeed", 0.5f, 2, 1},   // 7 game s pass: past 6 s, not 8 s
                                           TimeScaleCase{"FullSpeed", 1.0f, 3, 1}),  // all of it
                         [](const ::testing::TestParamInfo<TimeScaleCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST(Timers, RoutineWaitsCarryLeftoverTimeForward) {
  TestWorld world;
  Timed& timed = world.engine().CreateObject("timed").AddComponent<Timed>();
  world.RunFrame();
  // Measuring from here keeps the frame already run out of the 8 s.
  const double started = world.time().frameTime();
  timed.StartRoutine(timed.GameWaits());
  while (timed.steps.size() < 3) world.RunFrame();
  // 6 s then 2 s from the start: the first frame at or past 8 s, not 8 s plus a frame lost
  // at each wait.
  EXPECT_NEAR(world.time().frameTime() - started, 8.0, 1.0 / 60.0 + 1e-6);
}

TEST(Timers, DelayedCallIsNamedCancellableAndRunsOnce) {
  TestWorld world;
  Timed& timed = world.engine().CreateObject("timed").AddComponent<Timed>();
  timed.Invoke(&Timed::NeutralCar, "NeutralCar", 1.0);
  EXPECT_TRUE(timed.IsInvoking("NeutralCar"));
  // Stops 0.05 s short of the due time, and the next advance ends 0.05 s past it. That is three
  // frames at 60 per second either way, so rounding to whole frames can't change the result.
  world.AdvanceGameTime(0.95);
  EXPECT_EQ(timed.neutralCalls, 0);
  world.AdvanceGameTime(0.1);
  EXPECT_EQ(timed.neutralCalls, 1);
  EXPECT_NEAR(timed.lastNeutralAt, 1.0, 1.0 / 60.0);
  // Long enough for a repeating call to show itself.
  world.AdvanceGameTime(2);
  EXPECT_EQ(timed.neutralCalls, 1);

  timed.Invoke(&Timed::NeutralCar, "NeutralCar", 1.0);
  // Cancelled before any frame runs, so the count must stay at the 1 left by the first call.
  timed.CancelInvoke("NeutralCar");
  EXPECT_FALSE(timed.IsInvoking("NeutralCar"));
  world.AdvanceGameTime(2);
  EXPECT_EQ(timed.neutralCalls, 1);
}

TEST(Timers, RoutinesAndCallsEndWithTheirComponent) {
  TestWorld world;
  platform::GameObject& object = world.engine().CreateObject("timed");
  Timed& timed = object.AddComponent<Timed>();
  timed.Invoke(&Timed::NeutralCar, "NeutralCar", 1.0);
  timed.StartRoutine(timed.GameWaits());
  // The delayed call is not counted here; it is held in delayedCalls().
  EXPECT_EQ(world.engine().routines().size(), 1u);
  world.engine().Destroy(object);
  // Both lists are read only after a full frame, so the test doesn't require Destroy to empty them
  // on the spot. The references to the object and its component are not used again.
  world.RunFrame();
  EXPECT_EQ(world.engine().routines().size(), 0u);
  EXPECT_EQ(world.engine().delayedCalls().size(), 0u);
  world.AdvanceGameTime(10);  // nothing left to call into the removed component
}

TEST(Timers, HidingTheObjectStopsItsRoutines) {
  TestWorld world;
  platform::GameObject& object = world.engine().CreateObject("timed");
  Timed& timed = object.AddComponent<Timed>();
  timed.StartRoutine(timed.GameWaits());
  // No frame runs between hiding and showing, so the hiding itself must end the routine, and
  // showing must not resume it. The 10 s that follow would otherwise be enough for all three
  // steps.
  object.SetActive(false);
  object.SetActive(true);
  world.AdvanceGameTime(10);
  EXPECT_EQ(timed.steps, std::vector<std::string>{"begin"});
}

TEST(Tweens, ZeroDurationJumpsAndCompletesOnce) {
  TestWorld world;
  platform::GameObject& panel = world.engine().CreateObject("panel");
  int completions = 0;
  // The scale is read back before any frame has run, so the jump has to happen inside this call.
  // Completions are counted only after five frames, which leaves open when the callback runs but
  // catches a second one.
  world.engine().tweens().Scale(panel, 0, 0, platform::Ease::Linear, [&] { ++completions; });
  EXPECT_EQ(panel.transform().localScale().x, 0.0f) << "duration 0 jumps at once";
  world.RunFrames(5);
  EXPECT_EQ(completions, 1);
}

TEST(Tweens, ThreeSecondTweenReachesItsEndExactlyOnceAtThreeSeconds) {
  TestWorld world;
  platform::GameObject& bar = world.engine().CreateObject("bar");
  float fill = 0.25f;
  int completions = 0;
  double completedAt = -1;
  platform::Tweens::Spec spec;
  spec.target = bar.LifeToken();
  spec.from = fill;
  spec.to = 1;
  spec.duration = 3;
  spec.apply = [&](float value) { fill = value; };
  spec.onComplete = [&] {
    ++completions;
    completedAt = world.time().frameTime();
  };
  const double started = world.time().frameTime();
  world.engine().tweens().Start(spec);
  world.AdvanceGameTime(1.5);
  // Halfway is 0.25 + 0.375 = 0.625. One frame moves the fill by 0.75 / 180, about 0.004, so the
  // tolerance allows for two frames.
  EXPECT_NEAR(fill, 0.25f + 0.75f * 0.5f, 0.01f);
  // Runs to 4.5 s, well past the end, so a second completion would be counted. The fill is then
  // compared exactly: the last value applied must be the end value itself, not one that nearly
  // reaches it.
  world.AdvanceGameTime(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(fill, 1.0f);
  // 3 s at 60 frames per second is 180 frames: it completes in frame 180, not 181.
  EXPECT_NEAR(completedAt - started, 3.0, 1e-6);
}

TEST(Tweens, TweenOfARemovedObjectIsDropped) {
  TestWorld world;
  platform::GameObject& panel = world.engine().CreateObject("panel");
  bool completed = false;
  world.engine().tweens().Scale(panel, 1, 0.5, platform::Ease::OutBack, [&] { completed = true; });
  world.engine().Destroy(panel);
  // Twice the tween's duration, so it would have completed had it outlived its panel.
  world.AdvanceGameTime(1);
  EXPECT_FALSE(completed);
  EXPECT_EQ(world.engine().tweens().size(), 0u);
}

TEST(Clock, PhysicsStepsFollowGameTime) {
  TestWorld world;
  world.RunFrames(60);
  EXPECT_EQ(world.time().fixedStepCount(), 50) << "1 s of game time is 50 steps of 0.02 s";
  world.time().SetTimeScale(0);
  world.RunFrames(60);
  EXPECT_EQ(world.time().fixedStepCount(), 50);
  // The count runs on from 50: 60 frames at half speed are 0.5 s of game time, or 25 more steps.
  world.time().SetTimeScale(0.5f);
  world.RunFrames(60);
  EXPECT_EQ(world.time().fixedStepCount(), 75);
}

TEST(Clock, SmoothedFrameTimeTakesOneSlowFrameInAFifthAtATime) {
  platform::Clock clock;
  clock.BeginFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(clock.smoothDeltaTime(), 1.0f / 60) << "the first frame is the whole history";
  clock.BeginFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(clock.smoothDeltaTime(), 1.0f / 60);
  clock.BeginFrame(0.1);  // a hitch
  // A fifth of the way from 0.0167 to 0.1 is about 0.0333.
  EXPECT_NEAR(clock.smoothDeltaTime(), 1.0f / 60 + (0.1f - 1.0f / 60) * 0.2f, 1e-6f);
  // Each normal frame leaves four fifths of the gap, so after 60 of them roughly 0.0000015 of it
  // remains, far inside the tolerance.
  for (int frame = 0; frame < 60; ++frame) clock.BeginFrame(1.0 / 60);
  EXPECT_NEAR(clock.smoothDeltaTime(), 1.0f / 60, 1e-6f) << "and settles back";
  clock.SetTimeScale(0);
  for (int frame = 0; frame < 60; ++frame) clock.BeginFrame(1.0 / 60);
  EXPECT_NEAR(clock.smoothDeltaTime(), 0, 1e-6f) << "it follows game time, like the frame time";
}

}  // namespace
