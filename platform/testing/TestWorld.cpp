/*
 * Builds an engine on scripted input with the log captured, then moves it forward in whole frames
 * until a clock or a step counter reaches its target. The log sink is in place before the engine
 * exists and stays until it is gone. Touches go through the UI driver.
 */
#include "platform/testing/TestWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/input/ScriptedInputSource.h"
#include "platform/testing/UiTestDriver.h"

namespace platform {
namespace {
// Absorbs rounding in summed frame times, which could otherwise cost one extra frame.
constexpr double kTolerance = 1e-7;
}

TestWorld::TestWorld(EngineConfig config) {
  // The sink shares ownership of the lines, so it does not need this object to reach them.
  auto lines = lines_;
  previousSink_ = Log::SetSink([lines](LogLevel, std::string_view line) { lines->emplace_back(line); });
  auto source = std::make_unique<ScriptedInputSource>();
  input_ = source.get();
  config.inputSource = std::move(source);
  engine_ = std::make_unique<Engine>(std::move(config));
  ui_ = std::make_unique<UiTestDriver>(*engine_);
}

TestWorld::~TestWorld() {
  // The driver refers to the engine, so it goes first. The old sink returns last, so lines logged
  // while the engine shuts down are still collected.
  ui_.reset();
  engine_.reset();
  Log::SetSink(std::move(previousSink_));
}

void TestWorld::AdvanceGameTime(double seconds) {
  // For 0.5 seconds the frame limit below is 30001 frames past the current count.
  const double until = engine_->time().frameTime() + seconds;
  // A stopped clock never gets there; give up after the real-time equivalent at scale 1.
  const long long limit = engine_->time().frameCount() + static_cast<long long>(std::ceil(seconds * 60.0 * 1000.0)) + 1;
  while (engine_->time().frameTime() + kTolerance < until && engine_->time().frameCount() < limit) RunFrame();
}

void TestWorld::AdvanceRealTime(double seconds) {
  const double until = engine_->time().realtimeSinceStartup() + seconds;
  while (engine_->time().realtimeSinceStartup() + kTolerance < until) RunFrame();
}

bool TestWorld::RunPhysicsSteps(int count) {
  const long long target = engine_->time().fixedStepCount() + count;
  for (int frames = 0; engine_->time().fixedStepCount() < target; ++frames) {
    // For 3 steps this gives up after 401 frames.
    if (frames > count * 100 + 100) return false;
    RunFrame();
  }
  return true;
}

void TestWorld::Press(const GameObject& widget) { ui_->Click(widget); }

void TestWorld::Hold(const GameObject& widget, int finger) {
  ui_->TouchBeginOn(finger, widget);
  RunFrame();
}

void TestWorld::Release(const GameObject& widget, int finger) {
  ui_->TouchEndOn(finger, widget);
  RunFrame();
}

bool TestWorld::Logged(std::string_view line) const {
  return std::find(lines_->begin(), lines_->end(), line) != lines_->end();
}

int TestWorld::CountLogged(std::string_view line) const {
  return static_cast<int>(std::count(lines_->begin(), lines_->end(), line));
}

}  // namespace platform
