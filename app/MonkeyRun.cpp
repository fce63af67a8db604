#include "app/MonkeyRun.h"

#include <fstream>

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

/// The recording where it was asked for; empty when it could not be written.
std::string WriteRecording(const std::filesystem::path& file, const SessionRecording& recording) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << recording.ToJsonLines();
  out.close();
  if (!out) return "could not write the recording " + platform::Log::Printable(file.string());
  return {};
}

}  // namespace

long long MonkeySessionFrames(std::uint64_t seed, long long frames) {
  const auto tours = static_cast<long long>(MonkeyTourPlan::Starts(seed, frames).size());
  return frames + tours * static_cast<long long>(MonkeyTour::kRoute.size()) * MonkeyTour::kFramesPerPlace + 1;
}

std::string MonkeyFailureLine(std::uint64_t seed, long long frame, const std::string& check,
                              const std::string& detail) {
  return "parking: monkey seed " + std::to_string(seed) + " failed at frame " + std::to_string(frame) + ": " + check +
         ": " + detail;
}

std::vector<std::pair<std::string, int>> MonkeyStartingSave(std::uint64_t seed) {
  // Around the car prices (600 to 9000): nothing, short of any, one or two, most of them.
  constexpr std::array<int, 5> kCoins{0, 450, 2000, 7000, 40000};
  constexpr std::array<int, 5> kLevels{0, 0, 4, 25, 149};
  MonkeyRandom random(seed ^ kSaveStream);
  const int coins = kCoins[random.Below(kCoins.size())];
  const int levels = kLevels[random.Below(kLevels.size())];
  return {{std::string(ProgressKeys::Coins.name), coins}, {std::string(ProgressKeys::MaxUnlockedLevels.name), levels}};
}

MonkeyRunResult RunMonkey(MonkeyRunOptions options) {
  MonkeyRunResult result;
  if (!options.store) {
    options.store = std::make_unique<platform::MemoryKeyValueStore>();
    result.recording.save = MonkeyStartingSave(options.seed);
    for (const auto& [key, value] : result.recording.save) options.store->SetInt(key, value);
  } else {
    // The recording starts from the save as it stood, so its replay does too.
    for (const platform::StoreEntry& entry : options.store->Entries()) {
      if (entry.isFloat || result.recording.save.size() == SessionRecording::kMostSaveKeys) continue;
      result.recording.save.emplace_back(entry.key, entry.intValue);
    }
  }
  SessionRunResult session;
  {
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
    session = RunSession(std::move(run));
    result.visits = checks.visits();
    result.warnings = checks.warnings();
    result.toursDone = checks.toursDone();
    if (checks.failed()) {
      result.failedAt = checks.failedAt();
      result.check = checks.check();
      result.detail = checks.detail();
    } else if (!checks.WantsToStop()) {
      result.failedAt = session.frames - 1;
      result.check = "reachable";
      result.detail = "the run ended before its last tour came home";
    }
  }
  result.recording.monkeyFrames = options.frames;
  result.frames = session.frames;
  result.refused = session.refused.size();
  result.passed = result.check.empty();

  if (result.passed) {
    // Asked for by name, the recording of a run that held is kept too.
    if (!options.recordFile.empty()) {
      const std::string error = WriteRecording(options.recordFile, result.recording);
      if (error.empty()) result.recordingWritten = options.recordFile;
      if (!error.empty() && options.out) std::fprintf(options.out, "parking: %s\n", error.c_str());
    }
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
  result.recordingWritten = options.recordFile.empty()
                                ? std::filesystem::path("monkey-" + std::to_string(options.seed) + ".jsonl")
                                : options.recordFile;
  const std::string error = WriteRecording(result.recordingWritten, result.recording);
  if (!error.empty()) result.recordingWritten.clear();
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
