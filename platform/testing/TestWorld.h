#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

class ScriptedInputSource;
class UiTestDriver;

/// The headless test world: an engine on its twins (in-memory store, scripted input,
/// silent audio, no drawing), a simulated clock of 1/60 s frames, and the log collected.
///
/// Tests drive it the way a player does: build a scene, run frames, hold and release
/// widgets, let game or real time pass, read the store.
class TestWorld {
 public:
  explicit TestWorld(EngineConfig config = EngineConfig());
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;
  ~TestWorld();

  Engine& engine() { return *engine_; }
  ScriptedInputSource& input() { return *input_; }
  KeyValueStore& store() { return engine_->store(); }
  Clock& time() { return engine_->time(); }

  /// Runs `build` inside a build scope, so everything it creates wakes together at its end,
  /// as when a scene loads.
  template <class Recipe>
  void Build(Recipe&& build) {
    Engine::BuildScope scope(*engine_);
    build(*engine_);
  }

  void RunFrame() { engine_->RunFrame(); }
  void RunFrames(int count) { engine_->RunFrames(count); }
  /// Runs frames until at least `seconds` of game time have passed.
  void AdvanceGameTime(double seconds);
  /// Runs frames until at least `seconds` of real time have passed.
  void AdvanceRealTime(double seconds);
  /// Runs frames until `count` more physics steps have run. Fails (returns false) when time
  /// is stopped and no step can come.
  bool RunPhysicsSteps(int count);

  /// Presses a widget the way a player does: pointer down on its centre, a frame, up, a
  /// frame (a click on a button).
  void Press(const GameObject& widget);
  /// Puts a finger down on a widget and keeps it there (a held pedal) until `Release`.
  void Hold(const GameObject& widget, int finger = 0);
  void Release(const GameObject& widget, int finger = 0);

  /// Every log line since the world was made (or since `ClearLog`).
  const std::vector<std::string>& logLines() const { return *lines_; }
  bool Logged(std::string_view line) const;
  int CountLogged(std::string_view line) const;
  void ClearLog() { lines_->clear(); }

 private:
  std::shared_ptr<std::vector<std::string>> lines_ = std::make_shared<std::vector<std::string>>();
  Log::Sink previousSink_;
  ScriptedInputSource* input_ = nullptr;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<UiTestDriver> ui_;
};

}  // namespace platform
