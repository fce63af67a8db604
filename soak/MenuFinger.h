#pragma once

#include <cstdint>
#include <memory>

#include "app/MenuPlayer.h"
#include "platform/KeyValueStore.h"

namespace platform {
class Engine;
class ScriptedInputSource;
}  // namespace platform

/// A player in the menu who looks at the screen after every frame and decides what to
/// press next (the garage buyer, the settings changer).
class MenuFinger {
 public:
  virtual ~MenuFinger() = default;
  /// Called after every frame once the menu is up; `finger` presses widgets, `input` takes
  /// raw pointer events (a drag). Returns false when there is nothing more to do.
  virtual bool AfterFrame(platform::Engine& engine, MenuPlayer& finger, platform::ScriptedInputSource& input) = 0;
};

/// Boots the game on `store` headless, waits for the main menu and hands every later frame
/// to `player` until it is done or `frames` have run. Returns 0 when the player finished.
int RunMenuFinger(MenuFinger& player, std::unique_ptr<platform::KeyValueStore> store, std::uint64_t seed,
                  long long frames);
