#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "app/SessionRun.h"
#include "platform/KeyValueStore.h"

/// A player in the menu who looks at the screen before every frame and decides what to
/// do next (the garage buyer, the settings changer); the session ends when it is done.
class MenuFinger : public SessionStepSource, public SessionObserver {
 public:
  void StepsBefore(long long frame, platform::Engine& engine, std::vector<SessionStep>& out) final;
  void AfterFrame(long long, platform::Engine&) final {}
  bool WantsToStop() const final { return done_; }
  bool done() const { return done_; }

 protected:
  /// Appends what to do before the next frame, once the main menu is up; false when there
  /// is nothing more to do.
  virtual bool Next(platform::Engine& engine, std::vector<SessionStep>& out) = 0;
  /// A press on the named widget, when a finger could make one now; false when not.
  static bool Press(platform::Engine& engine, std::string_view widget, std::vector<SessionStep>& out);

 private:
  bool done_ = false;
};

/// Plays a session from the boot screen on `store` with `player` deciding the steps, for at
/// most `frames`. Returns 0 when the player finished with no press refused.
int RunMenuFinger(MenuFinger& player, std::unique_ptr<platform::KeyValueStore> store, std::uint64_t seed,
                  long long frames);
