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

 protected:
  bool Next(platform::Engine& engine, std::vector<SessionStep>& out) override;

 private:
  /// Moves a drag along; false when no drag is going on.
  bool Drag(std::vector<SessionStep>& out);
  bool StartDrag(platform::Engine& engine, std::vector<SessionStep>& out);
  bool Press(platform::Engine& engine, std::string_view widget, std::vector<SessionStep>& out);

  std::mt19937_64 random_;
  int changesLeft_;
  int waitFrames_ = 0;
  int dragFramesLeft_ = 0;
  core::Vector2 dragAt_;
  float dragStep_ = 0;
};
