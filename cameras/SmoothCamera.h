#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

/// A high camera: eases toward the target plus a fixed world offset by the same fraction
/// every physics step, and keeps aiming at the target. Holds still without a target.
class SmoothCamera : public platform::Component {
 public:
  platform::Ref<platform::Transform> target;
  /// Share of the remaining way covered per physics step (not scaled by the step length,
  /// so the pace follows the physics rate).
  float smoothSpeed = 0.125f;
  core::Vector3 offset;  ///< from the target, in world axes (m)

 protected:
  void FixedUpdate() override;
};
