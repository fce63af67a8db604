#pragma once

#include <memory>
#include <string>

#include "platform/KeyValueStore.h"

/// How the ball scene went under its autopilot.
struct BallAutopilotResult {
  bool gameOver = false;  ///< the game-over window appeared
  int coins = 0;          ///< the coin label's count then
  double seconds = 0;     ///< game time from the scene's first frame to the window (or to giving up) (s)
};

/// What the run plays with.
struct BallAutopilotRunOptions {
  std::unique_ptr<platform::KeyValueStore> store;  ///< null: a fresh in-memory store
  double timeLimit = 120;                          ///< game time the autopilot gets (s)
  int screenWidth = 1280;                          ///< (pixels)
  int screenHeight = 720;
};

/// Opens the ball scene on a fresh headless engine (scripted input, simulated clock) with
/// the ball autopilot in it and runs until the game-over window appears or the time is up.
[[nodiscard]] BallAutopilotResult PlayBallSceneWithAutopilot(BallAutopilotRunOptions options = {});

/// The result line: {"coins":4,"seconds":12.34}, with "failure" added when the game-over
/// window never appeared.
std::string BallAutopilotResultJson(const BallAutopilotResult& result);
