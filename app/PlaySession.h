#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AdsForRun.h"
#include "app/GameScenes.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "level/InputRecording.h"
#include "platform/KeyValueStore.h"

/// One headless attempt at a level in the real play scene, from loading it to its end.
struct PlaySessionOptions {
  int level = 0;
  int car = -1;  ///< below 0: keep the stored "selectedcar"
  /// When set, written to "currentCamera" first: the run plays with that camera rig.
  std::optional<int> camera;
  std::uint64_t seed = 0x5eed5eedULL;
  /// Stops after this many frames whatever happens (a stuck car or a recording's end).
  long long maxFrames = 60 * 180;
  /// Extra objects for the play scene (the autopilot).
  PlaySceneExtras extras;
  /// When set, every input of the run is written down here.
  std::shared_ptr<InputRecording> record;
  /// When set, this recording is played back.
  std::shared_ptr<const InputRecording> replay;
  /// The store to play on; empty: a fresh in-memory store.
  std::unique_ptr<platform::KeyValueStore> store;
  /// The ad network of the run; the coordinator is brought up before the level loads.
  AdsForRun ads;
};

struct PlaySessionResult {
  int level = 0;  ///< the level index played
  bool completed = false;
  bool failed = false;
  int hits = 0;        ///< barrier hits counted by the level controller
  double seconds = 0;  ///< game time from the start of play to completion (or the end)
  int coins = 0;       ///< "coins" after the run
  long long frames = 0;
  core::Vector3 carPosition;  ///< the car's last pose while it existed
  core::Quaternion carRotation;
  std::vector<platform::StoreEntry> savedKeys;
};

PlaySessionResult RunPlaySession(PlaySessionOptions options);

/// Makes `car` the selected car of a scripted run's store. Only a different car is
/// written, so a replay leaves the same keys as the recorded run.
void SelectCarForRun(platform::KeyValueStore& store, int car);

/// The members of a result line, in their order, for a caller that adds its own (the
/// autopilot's "failure"); seconds are rounded to hundredths.
nlohmann::ordered_json ResultLine(int level, bool completed, int hits, double seconds, int coins);
/// `{"level":K,"completed":true,"hits":0,"seconds":12.34,"coins":312}`
std::string ResultJson(const PlaySessionResult& result);
/// The car's last pose, to the last bit: `{"position":[...],"rotation":[...]}` with the
/// floats written as exact hexadecimal.
std::string PoseJson(const PlaySessionResult& result);
/// Every saved key as one JSON object; bytes of a key that are not UTF-8 come out as
/// U+FFFD, so the text is always valid JSON.
std::string StoreJson(const std::vector<platform::StoreEntry>& entries);
