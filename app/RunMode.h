#pragma once

#include "app/CommandLine.h"

/// What kind of run a command line asks for.
enum class RunMode {
  Help,            ///< print the options
  ValidateLevels,  ///< every level under the autopilot, headless
  Monkey,          ///< the seeded careless player over every scene, headless, checked every frame
  ThroughMenu,     ///< levels played from the boot screen through the menu, headless
  Replay,          ///< a recording played back headless
  Demo,            ///< no display and nothing asked: the autopilot's tour off screen
  LevelSession,    ///< one level headless (autopilot, recording, or just frames of it)
  BallSession,     ///< the ball scene headless, its autopilot collecting the pickups
  HeadlessFrames,  ///< frames of the game from its boot scene, headless
  Drawn,           ///< a scripted run drawn in a window or off screen
  WindowedPlay,    ///< the player's own game: the real save, the log in a file
};

/// The one run `commandLine` asks for, with or without a display to open a window on.
RunMode ChooseRunMode(const CommandLine& commandLine, bool hasDisplay);
