#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "level/CameraSightCheck.h"
#include "platform/KeyValueStore.h"

/// How one level went under the autopilot.
struct AutopilotResult {
  int level = 0;           ///< the level index as asked for (0-based)
  bool completed = false;  ///< the level controller declared the level won
  int hits = 0;            ///< barrier hits the level controller counted
  double gameSeconds = 0;  ///< game time from the start of play to completion, or to giving up (s)
  int coinsAfter = 0;      ///< the store's "coins" once the complete panel has paid
  std::string failure;     ///< why the autopilot gave up; empty when completed
};

/// What a run plays with.
struct AutopilotRunOptions {
  int car = -1;               ///< written to "selectedcar"; -1 keeps the store's choice
  std::optional<int> camera;  ///< written to "currentCamera"; none keeps the store's choice
  /// When set, filled with what the camera on screen saw of the car as the level ended
  /// (camera -1: the car was never removed).
  std::shared_ptr<CameraSight> sight;
  std::unique_ptr<platform::KeyValueStore> store;  ///< null: a fresh in-memory store
  double timeLimit = 120;                          ///< game time the autopilot gets (s)
  bool quiet = true;                               ///< the game's info lines are silenced while it plays
};

/// Plays one level on a fresh headless engine the way a player would: a play session
/// (app/PlaySession.h) on the game's own scene table with an autopilot added to the play
/// scene, "currentlevel" set to `level`, run until the level is won and the complete panel
/// has paid, until it fails, or until the autopilot's time limit is well past.
[[nodiscard]] AutopilotResult PlayLevelWithAutopilot(int level, AutopilotRunOptions options = {});

/// A level passes when it is completed with at most one barrier hit, and a chase view on
/// screen at the end (when `sight` is given) is not looking at the car through a barrier.
bool PassesValidation(const AutopilotResult& result, const CameraSight& sight = {});

/// Plays every level of the catalogue with `car` (and camera rig `camera` when given);
/// writes one line per failing level, a line on the camera's sight of the parked car, and a
/// last line "levels: N passed, M failed". Returns 0 when every level passed, 1 otherwise.
[[nodiscard]] int ValidateLevels(std::ostream& out, int car = 0, std::optional<int> camera = std::nullopt);

/// One result as a JSON line, e.g.
/// {"level":3,"completed":true,"hits":0,"seconds":12.34,"coins":312}
/// with a "failure" member added when the level was not completed.
std::string AutopilotResultJson(const AutopilotResult& result);
