#pragma once

#include "app/DesktopRunner.h"

/// The run that frame smoothness is measured on: Level 3 ("Backing up") played over and
/// over as a player would: the car drives into the wall ahead (a barrier hit), the
/// autopilot backs it into the bay (reversing, with the rear view), the level is won, and
/// a finger presses the win panel's Replay button, which reloads the level. Every kind of
/// frame the game draws in play comes by in the first minute: the start, the hit feedback,
/// the rear view, the parking bar, the win panel and the loading screen.
struct StressRun {
  static constexpr int kLevel = 2;      ///< level index (a straight reverse into a bay, a wall ahead)
  static constexpr int kFrames = 3000;  ///< frames the run takes unless asked otherwise

  /// Sets up `options` for the run: the level, the wall bump and the autopilot in every
  /// play scene, and a finger on the win panel.
  static void Prepare(DesktopRunOptions& options);
};
