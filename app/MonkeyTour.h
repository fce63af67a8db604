#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/SessionRecording.h"

namespace platform {
class Engine;
}

/// The way home and round the game once more: from wherever the game stands, the presses
/// back (close, resume, home, no thanks, back) to the main menu, then to the level grid, a
/// level's play scene, the garage, the settings and the ball scene, and home again, each
/// within `kFramesPerPlace` frames.
///
/// The same tour does two jobs: the player's side makes the presses (`StepsBefore`), the
/// checks' side follows the game and says where it got stuck (`Follow`). Both see the game
/// in the same state at the same frames, so a replay judges a recorded tour as the run did.
class MonkeyTour {
 public:
  /// Long enough for a level to load, an interstitial to come and go, and a panel to open.
  static constexpr long long kFramesPerPlace = 30 * 60;
  /// Frames between two presses: room for a panel to animate in.
  static constexpr long long kFramesPerPress = 12;

  enum class Place { Menu, Grid, Play, Garage, Settings, Ball };

  /// A tour whose first presses are queued before frame `startFrame`.
  explicit MonkeyTour(long long startFrame);

  /// Takes in the game as frame `frame` left it: moves on past each place reached, and fails
  /// when the place sought has not come within its frames. Call once per frame, in order.
  void Follow(long long frame, platform::Engine& engine);
  /// The player's side: follows the frame before, then appends the presses for `frame`.
  void StepsBefore(long long frame, platform::Engine& engine, std::vector<SessionStep>& out);

  long long startFrame() const { return startFrame_; }
  bool done() const { return next_ >= kRoute.size(); }
  bool failed() const { return !failure_.empty(); }
  /// "the garage not reached within 1800 frames of frame 4210: stuck in the menu with ... shown"
  const std::string& failure() const { return failure_; }
  /// Frames from the start to the last place reached.
  long long framesTaken() const { return reachedAt_ - startFrame_; }

  static const char* PlaceName(Place place);
  /// Every place a tour passes, in order.
  static constexpr std::array<Place, 8> kRoute{Place::Menu,   Place::Grid,     Place::Play, Place::Menu,
                                               Place::Garage, Place::Settings, Place::Ball, Place::Menu};

 private:
  std::vector<const char*> WaysTo(Place place, int scene) const;

  long long startFrame_;
  long long placeSince_;
  long long reachedAt_;
  long long followed_ = -1;
  std::size_t next_ = 0;
  std::string failure_;
  // The player's side.
  long long lastPress_ = -1'000'000;
  std::string lastPressed_;
  int samePresses_ = 0;
  bool escapeDown_ = false;
};
