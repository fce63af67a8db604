#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class GameManager;
namespace platform {
class GameObject;
class Image;
}  // namespace platform

/// Breaks a hit indicator's heart when the hit that spends it lands: the level controller
/// hides the heart as before, and in its place a copy swells, cracks into two sides that
/// tip apart, fall and shrink away, leaving the spent outline. Sits on the outline, which
/// stays shown; the pieces are hidden between breaks, and a revive that shows the heart
/// again ends a break at once.
class HitIndicatorBreak : public platform::Component {
 public:
  GameManager* level = nullptr;
  int index = 0;                                  ///< which of the level's `hitchances` it breaks
  platform::GameObject* pieces = nullptr;         ///< the parent of the three below
  platform::Image* whole = nullptr;               ///< the heart that swells
  platform::Image* leftSide = nullptr;            ///< "HeartLeft"
  platform::Image* rightSide = nullptr;           ///< "HeartRight"
  platform::Color fadeTo{0.55f, 0.57f, 0.6f, 1};  ///< the sides' colour as they go
  float swellSeconds = 0.12f;                     ///< the heart swelling before it cracks (s)
  float fallSeconds = 0.55f;                      ///< the sides falling away (s)
  float swell = 1.3f;                             ///< the heart's size at the crack, of its own
  float fall = 120;                               ///< how far the sides drop (reference units)
  float spread = 34;                              ///< how far each side moves out (reference units)
  float tilt = 40;                                ///< how far each side turns as it falls (degrees)

  bool breaking() const { return elapsed_ >= 0; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnBarrierHit();
  void Pose();
  void End();

  platform::Ref<GameManager> level_;
  float elapsed_ = -1;  // seconds since the hit; negative when no break runs
};
