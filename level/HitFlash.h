#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class GameManager;
namespace platform {
class GameObject;
class Image;
}  // namespace platform

/// A short red flash at the screen's edges when the car hits a barrier: the edge strips
/// show at full strength and fade out over `duration`. It sits on a canvas of its own
/// that takes no presses, so the controls under it keep working through the flash; the
/// strips are hidden between flashes and cost nothing then.
class HitFlash : public platform::Component {
 public:
  GameManager* level = nullptr;
  /// The strips' parent, shown only while a flash runs.
  platform::GameObject* edges = nullptr;
  /// Each strip with its alpha at the flash's height; overlapping strips deepen the colour
  /// towards the edges.
  struct Strip {
    platform::Image* image = nullptr;
    float alpha = 0;
  };
  std::vector<Strip> strips;
  float duration = 0.4f;  ///< from the hit to the last of the flash (s)

  bool flashing() const { return left_ > 0; }
  /// 1 at the hit, falling to 0 at its end.
  float strength() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnBarrierHit();
  void Apply();

  platform::Ref<GameManager> level_;
  float left_ = 0;  // seconds of the flash still to run
};
