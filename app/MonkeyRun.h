#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AdsForRun.h"
#include "app/GameScenes.h"
#include "app/SessionRecording.h"
#include "platform/KeyValueStore.h"

/// One monkey's run of the whole game (see `MonkeySteps` and `MonkeyChecks`).
struct MonkeyRunOptions {
  std::uint64_t seed = 1;     ///< the monkey's, the engine's and the ads' seed
  long long frames = 20'000;  ///< frames the monkey plays before its last tour
  /// Empty: a fresh one in memory, holding the save `MonkeyStartingSave` makes up from the seed.
  std::unique_ptr<platform::KeyValueStore> store;
  /// The flaky network, seeded with `seed`; a simulated viewer closes its ads.
  AdsForRun ads = FlakyAds();
  int width = 1280, height = 720;
  /// Where the recording is written as the run plays (empty: monkey-<seed>.jsonl in the current
  /// folder). A failing run's stays; a passing run's only with `keepRecording`.
  std::filesystem::path recordFile;
  bool keepRecording = false;
  /// The one-line summary, the failure and where its recording went; null: nothing printed.
  std::FILE* out = stdout;

  static AdsForRun FlakyAds() {
    AdsForRun ads;
    ads.mode = "flaky";
    return ads;
  }
};

struct MonkeyRunResult {
  bool passed = false;
  long long frames = 0;  ///< frames run, the tours' included
  std::array<int, kSceneCount> visits{};
  int warnings = 0;
  int toursDone = 0;
  /// Presses the runner could not make (none expected: the monkey presses only what it can reach).
  std::size_t refused = 0;
  // A failed check.
  long long failedAt = -1;
  std::string check;
  std::string detail;
  std::filesystem::path recordingWritten;
  /// The whole session, as recorded.
  SessionRecording recording;
};

/// A starting save made up from the seed: some coins (none, short of a car, enough for a few)
/// and some levels unlocked, so purchases and the grid's later pages get pressed too.
decltype(SessionRecording::save) MonkeyStartingSave(std::uint64_t seed);

/// Runs a monkey's session with its checks; on a failed check prints
/// "parking: monkey seed S failed at frame F: CHECK: DETAIL", writes the recording and says
/// how to replay it. A passing run prints the one-line summary.
MonkeyRunResult RunMonkey(MonkeyRunOptions options);

/// Frames enough for the monkey's and every tour's to come home or be judged stuck.
long long MonkeySessionFrames(std::uint64_t seed, long long frames);

/// "parking: monkey seed 7 failed at frame 812: coins: \"coins\" is -50"
std::string MonkeyFailureLine(std::uint64_t seed, long long frame, const std::string& check, const std::string& detail);
