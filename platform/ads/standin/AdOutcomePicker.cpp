/*
 * Answers each request from its format's script queue, or else from the odds. Outcomes, start-up
 * failures and latencies all draw from one random sequence under one mutex, so the order of calls
 * across all three decides what each gets.
 */
#include "platform/ads/standin/AdOutcomePicker.h"

namespace platform {

AdOutcomePicker::AdOutcomePicker(const AdNetworkSettings& settings) : settings_(settings), random_(settings.seed) {}

void AdOutcomePicker::Script(AdFormat format, AdOutcome outcome) {
  std::lock_guard lock(mutex_);
  scripts_[format].push_back(outcome);
}

std::size_t AdOutcomePicker::scriptedLeft(AdFormat format) const {
  std::lock_guard lock(mutex_);
  // Uses `find` because `operator[]` would insert an entry, which a const method cannot do.
  const auto script = scripts_.find(format);
  return script == scripts_.end() ? 0 : script->second.size();
}

const AdFormatOdds& AdOutcomePicker::OddsOf(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial:
      return settings_.interstitial;
    case AdFormat::Rewarded:
      return settings_.rewarded;
    case AdFormat::Banner:
      break;
  }
  return settings_.banner;
}

AdOutcome AdOutcomePicker::Next(AdFormat format) {
  std::lock_guard lock(mutex_);
  if (auto& script = scripts_[format]; !script.empty()) {
    const AdOutcome outcome = script.front();
    script.pop_front();
    return outcome;
  }
  // Four draws whatever the outcome, so one request's luck never shifts the next one's.
  const AdFormatOdds& odds = OddsOf(format);
  // A scripted outcome returns before this point and uses no draws.
  const float loadError = random_.Value();
  const float fill = random_.Value();
  const float open = random_.Value();
  const float leave = random_.Value();
  if (loadError < odds.loadErrorRate) return AdOutcome::LoadError;
  // The test is turned round because this rate counts successes: with a fill rate of 0.8, a draw
  // of 0.85 gives no fill and 0.3 goes on.
  if (fill >= odds.fillRate) return AdOutcome::NoFill;
  if (format == AdFormat::Banner) return AdOutcome::Fill;
  if (open < odds.failToOpenRate) return AdOutcome::FailToOpen;
  if (format == AdFormat::Rewarded && leave < settings_.leaveBeforeRewardRate) return AdOutcome::LeaveBeforeReward;
  return AdOutcome::Fill;
}

bool AdOutcomePicker::NextInitFails() {
  std::lock_guard lock(mutex_);
  // Drawn even when failure is forced, so `initFails` does not shift the later draws.
  const float draw = random_.Value();
  return settings_.initFails || draw < settings_.initFailRate;
}

double AdOutcomePicker::NextLatency() {
  std::lock_guard lock(mutex_);
  return settings_.latencySeconds + settings_.latencyJitterSeconds * random_.Value();
}

}  // namespace platform
