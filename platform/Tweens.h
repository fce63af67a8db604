#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Ease.h"

namespace platform {

class Clock;
class GameObject;

/// Identifies a running tween so it can be cancelled.
struct TweenId {
  unsigned long long value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const TweenId&) const = default;
};

/// Moves a float (a fill amount, a uniform scale) toward a value over a duration with an
/// ease curve, then calls its completion once.
///
/// Progress is measured from the game time at which the tween started, so a 3-second tween
/// completes in the first timer phase at or after 3 s of game time, whatever the frame
/// rate. A duration of 0 (or less) applies the end value at once; its completion runs in
/// the next timer phase. A tween whose target is removed is dropped silently.
class Tweens {
 public:
  struct Spec {
    std::weak_ptr<const void> target;  ///< life token of what the tween writes to
    float from = 0;
    float to = 1;
    double duration = 1;  ///< (seconds)
    Ease ease = Ease::Linear;
    bool realTime = false;  ///< count real time instead of game time
    std::function<void(float)> apply;
    std::function<void()> onComplete;
  };

  explicit Tweens(const Clock& clock) : clock_(clock) {}

  TweenId Start(Spec spec);
  /// Tweens the object's uniform scale from its current x scale to `to`.
  TweenId Scale(GameObject& object, float to, double duration, Ease ease, std::function<void()> onComplete = {});
  void Cancel(TweenId id);
  bool IsRunning(TweenId id) const;
  std::size_t size() const { return tweens_.size(); }

  /// Advances every tween; tweens started meanwhile first move in the next phase.
  void Update();
  void Clear() { tweens_.clear(); }

 private:
  struct Running {
    TweenId id;
    Spec spec;
    double start;
    bool done = false;
  };
  std::vector<Running> tweens_;
  unsigned long long nextId_ = 1;
  const Clock& clock_;
  bool updating_ = false;
};

}  // namespace platform
