/*
 * Runs timed float changes from one list. Start stamps a tween with the current time and appends
 * it; each Update pass turns elapsed time into an eased value, hands it to the tween's apply
 * callback and ends with onComplete. Cancel just marks an entry done, and Update's closing sweep
 * erases it.
 */
#include "platform/Tweens.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/GameObject.h"

namespace platform {
namespace {
// In seconds: a duration of 3 is finished at an elapsed 2.99999995, so rounding does not cost an
// extra pass.
constexpr double kDueTolerance = 1e-7;
}

TweenId Tweens::Start(Spec spec) {
  const TweenId id{nextId_++};
  const double now = spec.realTime ? clock_.realtimeSinceStartup() : clock_.time();
  Running running{id, std::move(spec), now};
  if (running.spec.duration <= 0) {
    if (running.spec.apply) running.spec.apply(running.spec.to);
  }
  tweens_.push_back(std::move(running));
  return id;
}

TweenId Tweens::Scale(GameObject& object, float to, double duration, Ease ease, std::function<void()> onComplete) {
  Spec spec;
  spec.target = object.LifeToken();
  spec.from = object.transform().localScale().x;
  spec.to = to;
  spec.duration = duration;
  spec.ease = ease;
  Transform* transform = &object.transform();
  // The raw pointer relies on spec.target: Update checks that token before it calls apply.
  spec.apply = [transform](float value) { transform->SetLocalScale({value, value, value}); };
  spec.onComplete = std::move(onComplete);
  return Start(std::move(spec));
}

void Tweens::Cancel(TweenId id) {
  for (Running& running : tweens_) {
    if (running.id == id) running.done = true;
  }
}

bool Tweens::IsRunning(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [id](const Running& r) { return r.id == id && !r.done; });
}

void Tweens::Update() {
  // A callback that calls Update returns here; a nested pass would erase entries and shift the
  // indexes the outer loop uses.
  if (updating_) return;
  updating_ = true;
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (tweens_[i].done) continue;
    // A spec whose target was never set also counts as expired and is dropped without its
    // completion.
    if (tweens_[i].spec.target.expired()) {
      tweens_[i].done = true;
      continue;
    }
    const Spec& spec = tweens_[i].spec;
    const double now = spec.realTime ? clock_.realtimeSinceStartup() : clock_.frameTime();
    const double elapsed = now - tweens_[i].start;
    // Testing the duration first also keeps a zero out of the division below.
    const bool finished = spec.duration <= 0 || elapsed + kDueTolerance >= spec.duration;
    const float progress = finished ? 1.0f : static_cast<float>(std::max(0.0, elapsed) / spec.duration);
    const float blend = Evaluate(spec.ease, progress);
    if (spec.apply) spec.apply(spec.from + (spec.to - spec.from) * blend);
    if (finished) {
      tweens_[i].done = true;
      // Copied out: the completion may start tweens and grow the list.
      std::function<void()> onComplete = tweens_[i].spec.onComplete;
      if (onComplete) onComplete();
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Running& r) { return r.done; }), tweens_.end());
  updating_ = false;
}

}  // namespace platform
