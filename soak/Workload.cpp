#include "soak/Workload.h"

#include <cstdio>
#include <random>
#include <string>

#include "app/MonkeyRun.h"
#include "app/ThroughMenuRun.h"
#include "level/GameCatalogues.h"
#include "platform/StoreBatch.h"
#include "progression/ProgressKeys.h"
#include "soak/GarageBuyer.h"
#include "soak/SettingsChanger.h"

namespace {

constexpr long long kMenuFrames = 60 * 60;
constexpr int kSettingsChanges = 40;
constexpr long long kMonkeyFrames = 6000;

/// Coins for the buyer, written before the game starts. Once every car is owned the garage
/// is locked again in the same write, so later rounds still have cars to buy.
void GiveCoins(platform::KeyValueStore& store, std::mt19937_64& random) {
  const int cars = static_cast<int>(GameCatalogues::Shared().cars().templates.size());
  bool allOwned = true;
  for (int car = 1; car < cars; ++car) {
    allOwned = allOwned && store.GetInt(ProgressKeys::CarPurchased(car), 0) == ProgressKeys::kOwned;
  }
  const int32_t coins = store.GetInt(ProgressKeys::Coins.name, 0) + static_cast<int32_t>(600 + random() % 12000);
  if (!allOwned) {
    store.SetInt(ProgressKeys::Coins.name, coins);
    return;
  }
  platform::StoreBatch batch;
  batch.SetInt(ProgressKeys::Coins.name, coins);
  for (int car = 1; car < cars; ++car) batch.SetInt(ProgressKeys::CarPurchased(car), 0);
  batch.SetInt(ProgressKeys::SelectedCar.name, 0);
  store.Apply(batch);
}

/// The run through the menu expects what a fresh save gives: the garage opening on the first
/// car, whose arrow leads to the car it buys, and steering the autopilot can work (it drives
/// through the pedals and the wheel's axis, which tilt steering ignores). Written as one
/// change of its own, like a player's choices before the run.
void PrepareForTheAutopilot(platform::KeyValueStore& store) {
  platform::StoreBatch batch;
  if (store.GetInt(ProgressKeys::SelectedCar.name, 0) != 0) batch.SetInt(ProgressKeys::SelectedCar.name, 0);
  if (store.GetInt(ProgressKeys::ControlTypeInCar.name, 0) == ProgressKeys::kTiltControlType) {
    batch.SetInt(ProgressKeys::ControlTypeInSettings.name, ProgressKeys::ControlTypeInSettings.defaultValue);
  }
  if (!batch.Empty()) store.Apply(batch);
}

}  // namespace

std::string_view WorkloadName(Workload workload) {
  switch (workload) {
    case Workload::Autopilot:
      return "autopilot";
    case Workload::Buyer:
      return "buyer";
    case Workload::Settings:
      return "settings";
    case Workload::Monkey:
      return "monkey";
  }
  return "?";
}

std::optional<Workload> WorkloadNamed(std::string_view name) {
  for (Workload workload : {Workload::Autopilot, Workload::Buyer, Workload::Settings, Workload::Monkey}) {
    if (WorkloadName(workload) == name) return workload;
  }
  return std::nullopt;
}

int RunWorkload(Workload workload, std::uint64_t seed, std::unique_ptr<platform::KeyValueStore> store,
                const std::filesystem::path& recordingsFolder) {
  std::mt19937_64 random(seed);
  switch (workload) {
    case Workload::Autopilot: {
      PrepareForTheAutopilot(*store);
      ThroughMenuOptions options;
      options.levels = 1 + static_cast<int>(random() % 4);
      options.store = std::move(store);
      std::FILE* quiet = std::fopen("/dev/null", "w");
      const int code = RunThroughMenu(std::move(options), quiet ? quiet : stdout);
      if (quiet) std::fclose(quiet);
      return code;
    }
    case Workload::Buyer: {
      GiveCoins(*store, random);
      GarageBuyer buyer;
      return RunMenuFinger(buyer, std::move(store), seed, kMenuFrames);
    }
    case Workload::Settings: {
      SettingsChanger changer(seed, kSettingsChanges);
      return RunMenuFinger(changer, std::move(store), seed, kMenuFrames);
    }
    case Workload::Monkey: {
      // Within what `parking --monkey SEED` takes, so a failing seed can be played again.
      const std::uint64_t monkeySeed = seed % 2147483648ULL;
      MonkeyRunOptions options;
      options.seed = monkeySeed;
      options.frames = kMonkeyFrames;
      options.store = std::move(store);
      options.recordFile = recordingsFolder / ("monkey-" + std::to_string(monkeySeed) + ".jsonl");
      options.out = nullptr;
      const MonkeyRunResult result = RunMonkey(std::move(options));
      if (!result.passed) {
        std::fprintf(stderr, "%s (recording %s)\n",
                     MonkeyFailureLine(monkeySeed, result.failedAt, result.check, result.detail).c_str(),
                     result.recordingWritten.c_str());
      }
      return result.passed ? 0 : kMonkeyCheckFailed;
    }
  }
  return 2;
}
