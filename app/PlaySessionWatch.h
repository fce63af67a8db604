#pragma once

#include "app/PlaySession.h"

namespace platform {
class Engine;
}

/// Follows a play session frame by frame, headless or drawn: when play began, the car's
/// last pose, the level's outcome, and when the session is over (a few frames after the
/// outcome, once the complete panel has paid).
class PlaySessionWatch {
 public:
  /// Call after every frame. False once the session is over.
  bool Observe(platform::Engine& engine);
  bool over() const { return framesAfterEnd_ == 0; }
  /// The session as it stands, with the coins and keys read from the engine's store.
  PlaySessionResult Result(platform::Engine& engine) const;

 private:
  PlaySessionResult result_;
  double startedAt_ = -1;    // game time of the first frame of play (s)
  int framesAfterEnd_ = -1;  // frames still to run after the outcome; -1 before it
};
