#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace platform {
namespace {
// Sums of 1/60 s drift below whole steps; this keeps 3 frames of 1/60 s at 2.5 steps
// instead of losing a step to rounding.
constexpr double kStepTolerance = 1e-9;
// Share of each new frame in the smoothed frame time: about the last five frames count.
constexpr float kSmoothingShare = 0.2f;
}  // namespace

void Clock::SetFixedDeltaTime(float seconds) {
  // Written as a negation so that NaN is refused too.
  if (!(seconds > 0)) {
    Log::Warning("[Clock] physics step must be above 0 s; keeping " + std::to_string(fixedDeltaTime_));
    return;
  }
  fixedDeltaTime_ = seconds;
}

void Clock::SetMaximumDeltaTime(float seconds) {
  if (!(seconds > 0)) return;
  maximumDeltaTime_ = seconds;
}

void Clock::SetTimeScale(float scale) { timeScale_ = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f; }

void Clock::BeginFrame(double realDeltaSeconds) {
  realDeltaSeconds = std::max(0.0, realDeltaSeconds);
  realTime_ += realDeltaSeconds;
  unscaledDeltaTime_ = static_cast<float>(realDeltaSeconds);
  const double capped = std::min(realDeltaSeconds, static_cast<double>(maximumDeltaTime_));
  const double scaled = capped * timeScale_;
  deltaTime_ = static_cast<float>(scaled);
  smoothDeltaTime_ =
      frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * kSmoothingShare;
  time_ += scaled;
  accumulator_ += scaled;
  stepsThisFrame_ = 0;
  ++frameCount_;
}

bool Clock::BeginFixedStep() {
  // With the defaults the cap is ceil(0.333 / 0.02) = 17 steps. On reaching it the backlog is cut
  // to one step, so a slow frame cannot pile up work for the next.
  const int cap = std::max(1, static_cast<int>(std::ceil(maximumDeltaTime_ / fixedDeltaTime_)));
  if (accumulator_ + kStepTolerance < fixedDeltaTime_ || stepsThisFrame_ >= cap) {
    if (stepsThisFrame_ >= cap) accumulator_ = std::min(accumulator_, static_cast<double>(fixedDeltaTime_));
    return false;
  }
  accumulator_ -= fixedDeltaTime_;
  if (accumulator_ < 0) accumulator_ = 0;
  fixedTime_ += fixedDeltaTime_;
  ++fixedStepCount_;
  ++stepsThisFrame_;
  inFixedStep_ = true;
  return true;
}

float Clock::interpolationAlpha() const {
  return static_cast<float>(std::clamp(accumulator_ / fixedDeltaTime_, 0.0, 1.0));
}

}  // namespace platform
