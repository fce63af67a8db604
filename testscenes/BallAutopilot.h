#pragma once

#include <functional>

#include "core/Vector2.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class ScriptedInputSource;
}
class BallController;

/// Rolls the ball to the pickups in turn ("Pick Up 1" first) with two fingers on the arrow
/// pad, pressed where the GUI drew its buttons: one finger on "▲" or "▼", the other on "◀"
/// or "▶". Each axis aims for a speed toward the pickup that falls off near it, presses the
/// way it needs to speed up and lifts when fast enough. It reads only what a player sees:
/// where the ball is, how fast it rolls and which pickups still show.
///
/// It finishes when the game-over window appears, or gives up after `timeLimit`.
/// Known limits: it steers straight at each pickup and does not plan round anything.
class BallAutopilot : public platform::Component {
 public:
  float cruiseSpeed = 2.5f;      ///< highest speed it rolls at along each axis (m/s)
  float slowingDistance = 3.0f;  ///< from this far off the wanted speed falls to nothing (m)
  float speedSlack = 0.15f;      ///< the wanted speed may be missed by this much before a press (m/s)
  double timeLimit = 120;        ///< game time it tries for (s)

  /// Called once, when the game-over window shows or time runs out.
  std::function<void(const BallAutopilot&)> onFinished;

  bool done() const { return done_; }
  bool gameOverShown() const { return gameOverShown_; }
  int coins() const { return coins_; }
  /// Game time from its first frame to the game-over window (or to giving up) (s).
  double seconds() const { return seconds_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// One finger on one axis of the pad.
  struct Finger {
    int id = 0;
    int pressed = 0;   // -1, 0 or +1: which of the axis' two buttons it holds
    core::Vector2 at;  // where it went down
  };

  void Frame();
  void Steer(Finger& finger, float offset, float speed, const char* negative, const char* positive);
  void Lift(Finger& finger);
  void Finish(bool gameOver);
  /// A GUI window was on screen last frame.
  bool GameOverWindowShown() const;
  /// The centre of the pad button labelled `label` in pointer coordinates (from the bottom).
  bool ButtonCentre(const char* label, core::Vector2& centre) const;

  platform::ScriptedInputSource* input_ = nullptr;
  platform::Ref<BallController> ball_;
  Finger vertical_{0, 0, {}};
  Finger horizontal_{1, 0, {}};
  double startTime_ = -1;
  bool done_ = false;
  bool gameOverShown_ = false;
  int coins_ = 0;
  double seconds_ = 0;
};
