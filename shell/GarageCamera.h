#pragma once

#include "core/Vector3.h"
#include "platform/Component.h"

/// Keeps the car on the garage's stand in view: widens the camera's angle on a narrow
/// screen so a box of `width` by `height` round `target` always fits.
class GarageCamera : public platform::Component {
 public:
  core::Vector3 target{0, 0.8f, 0};  ///< the middle of what is framed (world)
  float width = 6.5f;                ///< across the view (m)
  float height = 3.2f;               ///< up the view (m)

 protected:
  void LateUpdate() override;
};
