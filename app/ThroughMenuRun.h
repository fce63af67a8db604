#pragma once

#include <cstdio>
#include <memory>

#include "app/AdsForRun.h"
#include "platform/KeyValueStore.h"

/// A headless run of the whole game as a player plays it: from the boot screen, through
/// the menu to each level (PLAY, the garage, the mode selection, the level's button on the
/// grid), the autopilot driving, and home to the menu after each one. After the third level
/// it buys the second car in the garage with the coins the levels paid, and drives the rest
/// in it.
struct ThroughMenuOptions {
  int levels = 1;  ///< levels 1 to `levels`
  bool dumpStore = false;
  AdsForRun ads;
  /// The store to play on; empty: a fresh one in memory.
  std::unique_ptr<platform::KeyValueStore> store;
};

/// Prints one result line per level, with the car driven, and with `dumpStore` the saved
/// keys; returns 0 when every level was reached and played, 1 when the run got stuck.
int RunThroughMenu(ThroughMenuOptions options, std::FILE* out);
