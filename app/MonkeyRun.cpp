/*
 * Plays one game session made up from a seed, judges it and reports the outcome both in print and
 * as a result struct. RunMonkey settles the starting save, builds the step source and the checks
 * from the same seed and frame count, and hands both to RunSession together with the store and the
 * recording to fill. It copies what the checks found before they go out of scope. From there an
 * empty or filled check name in the result decides between the summary and the failure line, and
 * whether the recording stays on disk.
 */
#include "app/MonkeyRun.h"

#include <system_error>

#include "app/MonkeyChecks.h"
#include "app/MonkeyRandom.h"
#include "app/MonkeySteps.h"
#include "app/MonkeyTour.h"
#include "app/MonkeyTourPlan.h"
#include "app/SessionRun.h"
#include "platform/Log.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "progression/ProgressKeys.h"

namespace {

constexpr std::uint64_t kSaveStream = 0x5a7e'0000'0000'0001ULL;  // apart from the presses and the tours

// Scenes without a visit are left out of both lists, so names and counts stay in step: visits of
// 3, 0 and 2 give two names followed by "(visits 3/2)".
std::string VisitedLine(const std::array<int, kSceneCount>& visits) {
  std::string scenes, counts;
  for (int scene = 0; scene < kSceneCount; ++scene) {
    const int count = visits[static_cast<std::size_t>(scene)];
    if (count == 0) continue;
    scenes += (scenes.empty() ? "" : " ") + SceneName(scene);
    counts += (counts.empty() ? "" : "/") + std::to_string(count);
  }
  return "scenes " + scenes + " (visits " + counts + ")";
}

std::string CheckNames() {
  std::string names;
  for (const char* name : MonkeyChecks::kNames) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

}  // namespace

// An upper bound: a tour may spend kFramesPerPlace frames on each stop of its route before
// MonkeyTour calls it stuck. That verdict falls once so many frames have passed, hence the one
// frame more. Tours that come home sooner make the checks ask for an earlier stop.
long long MonkeySessionFrames(std::uint64_t seed, long long frames) {
  const auto tours = static_cast<long long>(MonkeyTourPlan::Starts(seed, frames).size());
  return frames + tours * static_cast<long long>(MonkeyTour::kRoute.size()) * MonkeyTour::kFramesPerPlace + 1;
}

std::string MonkeyFailureLine(std::uint64_t seed, long long frame, const std::string& check,
                              const std::string& detail) {
  return "parking: monkey seed " + std::to_string(seed) + " failed at frame " + std::to_string(frame) + ": " + check +
         ": " + detail;
}

decltype(SessionRecording::save) MonkeyStartingSave(std::uint64_t seed) {
  // Around the car prices (600 to 9000): nothing, short of any, one or two, most of them.
  constexpr std::array<int, 5> kCoins{0, 450, 2000, 7000, 40000};
  // The doubled 0 gives two draws in five a start with no levels unlocked.
  constexpr std::array<int, 5> kLevels{0, 0, 4, 25, 149};
  MonkeyRandom random(seed ^ kSaveStream);
  // Coins are drawn before levels; swapping the two draws would give a seed another save.
  const int coins = kCoins[random.Below(kCoins.size())];
  const int levels = kLevels[random.Below(kLevels.size())];
  return {{std::string(ProgressKeys::Coins.name), coins}, {std::string(ProgressKeys::MaxUnlockedLevels.name), levels}};
}

MonkeyRunResult RunMonkey(MonkeyRunOptions options) {
  MonkeyRunResult result;
  if (!options.store) {
    options.store = std::make_unique<platform::MemoryKeyValueStore>();
    result.recording.save = MonkeyStartingSave(options.seed);
    // The save goes into the recording first and from there into the store, so both start from the
    // same values.
    WriteSave(result.recording, *options.store);
  } else {
    // The recording starts from the save as it stood, so its replay does too.
    for (const platform::StoreEntry& entry : options.store->Entries()) {
      if (entry.isFloat) {
        result.recording.save[entry.key] = entry.floatValue;
      } else {
        result.recording.save[entry.key] = entry.intValue;
      }
    }
    if (result.recording.save.size() > SessionRecording::kMostSaveKeys) {
      // Its recording could not carry the save, so a failure could not be replayed.
      if (options.out) {
        std::fprintf(options.out, "parking: the monkey plays on a save of at most %zu keys; this one has %zu\n",
                     SessionRecording::kMostSaveKeys, result.recording.save.size());
      }
      // Returns before a frame is run: passed stays false, failedAt stays -1 and recordingWritten
      // stays empty.
      result.check = "save";
      result.detail = "too many keys to record";
      return result;
    }
  }
  result.recording.monkeyFrames = options.frames;
  // Written as it plays, so a crash or a sanitizer's stop still leaves the recording.
  const std::filesystem::path recordFile =
      options.recordFile.empty() ? std::filesystem::path("monkey-" + std::to_string(options.seed) + ".jsonl")
                                 : options.recordFile;
  SessionRunResult session;
  {
    // Both objects end with this block, so the log's sink is given back before the report is
    // printed, and what the result needs from the checks must be copied inside it.
    MonkeySteps steps(options.seed, options.frames);
    MonkeyChecks checks(options.seed, options.frames);  // holds the log for the run
    SessionRunOptions run;
    run.steps = &steps;
    run.observers = {&checks};
    run.store = std::move(options.store);
    run.ads = options.ads;
    run.seed = options.seed;
    run.width = options.width;
    run.height = options.height;
    run.frames = MonkeySessionFrames(options.seed, options.frames);
    run.record = &result.recording;
    run.recordFile = recordFile;
    session = RunSession(std::move(run));
    result.visits = checks.visits();
    result.warnings = checks.warnings();
    result.toursDone = checks.toursDone();
    if (checks.failed()) {
      result.failedAt = checks.failedAt();
      result.check = checks.check();
      result.detail = checks.detail();
    } else if (!checks.WantsToStop()) {
      // No check failed, yet the last tour is not home, so the session ended too soon. The last
      // frame run is named: 500 frames give frame 499.
      result.failedAt = session.frames - 1;
      result.check = "reachable";
      result.detail = "the run ended before its last tour came home";
    }
  }
  result.frames = session.frames;
  result.refused = session.refused.size();
  result.passed = result.check.empty();

  const std::string& error = session.recordError;
  if (result.passed) {
    if (options.keepRecording && error.empty()) result.recordingWritten = recordFile;
    if (!options.keepRecording) {
      // With an error_code the removal does not throw, so a file that is missing or cannot be
      // deleted leaves a passing run passing.
      std::error_code ignored;
      std::filesystem::remove(recordFile, ignored);
    }
    if (!error.empty() && options.keepRecording && options.out)
      std::fprintf(options.out, "parking: %s\n", error.c_str());
    if (options.out) {
      std::fprintf(
          options.out,
          "parking: monkey seed %llu: %lld frames and %d tour%s (%lld in all); %s; checks held: %s; %d warning%s\n",
          static_cast<unsigned long long>(options.seed), options.frames, result.toursDone,
          result.toursDone == 1 ? "" : "s", result.frames, VisitedLine(result.visits).c_str(), CheckNames().c_str(),
          result.warnings, result.warnings == 1 ? "" : "s");
    }
    return result;
  }
  // A failing run's file stays whatever keepRecording says; its path is set only if writing it
  // gave no error, and the replay hint below depends on the same test.
  if (error.empty()) result.recordingWritten = recordFile;
  if (options.out) {
    std::fprintf(options.out, "%s\n",
                 MonkeyFailureLine(options.seed, result.failedAt, result.check, result.detail).c_str());
    if (!error.empty()) {
      std::fprintf(options.out, "parking: %s\n", error.c_str());
    } else {
      const std::string file = platform::Log::Printable(result.recordingWritten.string());
      std::fprintf(options.out, "parking: the run is recorded in %s; replay it with: parking --replay %s\n",
                   file.c_str(), file.c_str());
    }
  }
  return result;
}
