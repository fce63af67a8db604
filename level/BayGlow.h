#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace platform {
class MeshRenderer;
class Transform;
}  // namespace platform

/// The soft glow on the target bay: an outline round the spot that pulses gently, and a
/// strip that grows from the bay's opening to its back as the parking bar fills. It reads
/// the bar of the level being played, so it needs no wiring from the play scene.
class BayGlow : public platform::Component {
 public:
  platform::MeshRenderer* outline = nullptr;
  /// A strip one unit long from z = 0 to z = 1, stretched along its object's z.
  platform::MeshRenderer* fill = nullptr;
  float pulsesPerSecond = 1.0f;
  platform::Color dim{0.32f, 0.72f, 0.38f, 1};
  platform::Color bright{0.62f, 1.0f, 0.55f, 1};
  /// The strip's full length (m).
  float fillLength = 1;

  /// How far the bar has filled, 0 to 1, as of the last frame.
  float fillAmount() const { return fill_; }
  /// Where the pulse stands, 0 (dim) to 1 (bright).
  float pulse() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply();

  float elapsed_ = 0;
  float fill_ = 0;
};
