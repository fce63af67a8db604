#pragma once

#include <random>

#include "core/Vector2.h"
#include "soak/MenuFinger.h"

/// Opens the settings panel from the main menu and changes settings at random over and
/// over: the steering options, the two switches, a drag along the music slider, and now
/// and then closes the panel and opens it again.
class SettingsChanger final : public MenuFinger {
 public:
  /// `changes` presses and drags before it is done.
  SettingsChanger(std::uint64_t seed, int changes) : random_(seed), changesLeft_(changes) {}

  bool AfterFrame(platform::Engine& engine, MenuPlayer& finger, platform::ScriptedInputSource& input) override;

 private:
  /// Moves a drag along; false when no drag is going on.
  bool Drag(platform::ScriptedInputSource& input);
  bool StartDrag(platform::Engine& engine, platform::ScriptedInputSource& input);

  std::mt19937_64 random_;
  int changesLeft_;
  int dragFramesLeft_ = 0;
  core::Vector2 dragAt_;
  float dragStep_ = 0;
};
