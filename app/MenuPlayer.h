#pragma once

#include <string_view>

#include "core/Vector2.h"

namespace platform {
class Engine;
class ScriptedInputSource;
}  // namespace platform

/// A finger for scripted runs: presses a widget by name as a player would, at its middle,
/// and only when a press there would reach it (shown, in use and not under anything).
class MenuPlayer {
 public:
  MenuPlayer(platform::Engine& engine, platform::ScriptedInputSource& input) : engine_(engine), input_(input) {}

  /// Starts a press on the named widget, lifted after the next frame. False (nothing
  /// pressed) when the widget is not there or a finger could not reach it now, or while
  /// the last press is still down.
  bool Press(std::string_view name);
  /// Call after every frame: lifts the finger of the last press.
  void AfterFrame();

 private:
  platform::Engine& engine_;
  platform::ScriptedInputSource& input_;
  bool down_ = false;
  core::Vector2 at_;
};
