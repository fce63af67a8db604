#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameScenes.h"
#include "app/MonkeyTourPlan.h"
#include "app/SessionRun.h"
#include "platform/Log.h"
#include "platform/Ref.h"

namespace platform {
class GameObject;
}

/// What must hold after every frame of a monkey's run, whatever it pressed: no error line
/// but the expected ones, coins never below zero, an owned car never unowned, the highest
/// unlocked level never lower, and every scene reachable again (the tours of `MonkeyTourPlan`
/// come home, and the game never asks to quit). The first check to fail stops the run.
///
/// Collects the log while it lives (it replaces the log's sink and gives it back after).
class MonkeyChecks final : public SessionObserver {
 public:
  /// The checks, in the order the one-line summary names them.
  static constexpr std::array<const char*, 5> kNames{"errors", "coins", "cars", "levels", "reachable"};

  /// Follows the tours a monkey with this seed and these frames makes.
  MonkeyChecks(std::uint64_t seed, long long frames);
  MonkeyChecks(const MonkeyChecks&) = delete;
  MonkeyChecks& operator=(const MonkeyChecks&) = delete;
  ~MonkeyChecks() override;

  void AfterFrame(long long frame, platform::Engine& engine) override;
  /// A check failed, or the last tour came home.
  bool WantsToStop() const override { return failed() || tours_.finished(); }

  bool failed() const { return !check_.empty(); }
  long long failedAt() const { return failedAt_; }
  /// The name of the check that failed, and what it saw.
  const std::string& check() const { return check_; }
  const std::string& detail() const { return detail_; }
  int warnings() const { return warnings_; }
  int toursDone() const { return tours_.toursDone(); }
  /// How often each scene was entered, by build index.
  const std::array<int, kSceneCount>& visits() const { return visits_; }

  /// Error lines that are part of the game's play and not a fault: the flaky ad network's
  /// failures as the game reports them.
  static bool IsExpectedError(std::string_view line);

 private:
  void Fail(long long frame, const char* check, std::string detail);
  void CheckLog(long long frame);
  void CheckStore(long long frame, platform::Engine& engine);
  void CountVisit(platform::Engine& engine);

  MonkeyTourPlan tours_;
  platform::Log::Sink previousSink_;
  std::mutex linesMutex_;  // the ad network writes from its own thread
  std::vector<std::pair<platform::LogLevel, std::string>> lines_;

  long long failedAt_ = -1;
  std::string check_, detail_;
  int warnings_ = 0;
  int highestLevel_ = 0;
  bool levelSeen_ = false;
  std::vector<bool> owned_;
  std::array<int, kSceneCount> visits_{};
  int scene_ = -1;
  platform::Ref<platform::GameObject> sceneMarker_;
};
