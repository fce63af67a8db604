#pragma once

namespace platform {

/// Frame time, physics step, game time, real time and the time scale.
///
/// Game time advances by the real frame time (capped by `maximumDeltaTime`) times the
/// time scale; physics steps run on game time in fixed steps of `fixedDeltaTime`, carried
/// over between frames. Inside a physics step `time()` and `deltaTime()` read the step's
/// values.
class Clock {
 public:
  /// Game time (seconds); inside a physics step, the time of that step.
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  /// Game time of the current frame, even inside a physics step.
  double frameTime() const { return time_; }
  double fixedTime() const { return fixedTime_; }
  /// Real time since the engine started (seconds), not affected by the time scale.
  double realtimeSinceStartup() const { return realTime_; }

  /// Length of the last frame in game time; the step length inside a physics step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// The frame time averaged over the last few frames, so one slow frame does not jolt
  /// what eases by it.
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds);
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds);
  float timeScale() const { return timeScale_; }
  /// Negative scales are refused (kept at 0).
  void SetTimeScale(float scale);

  long long frameCount() const { return frameCount_; }
  long long fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Driven by the engine loop.
  void BeginFrame(double realDeltaSeconds);
  /// True while another physics step is due in this frame (at most the cap per frame).
  bool BeginFixedStep();
  void EndFixedStep() { inFixedStep_ = false; }
  /// How far drawing is between the last two physics steps (0 to 1).
  float interpolationAlpha() const;

 private:
  double time_ = 0;
  double fixedTime_ = 0;
  double realTime_ = 0;
  double accumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float smoothDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  float timeScale_ = 1;
  long long frameCount_ = 0;
  long long fixedStepCount_ = 0;
  int stepsThisFrame_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace platform
