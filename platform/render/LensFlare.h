#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace platform {

/// A glow drawn over the picture where its object is seen: the car's back lights.
/// Brightness 0 draws nothing; the car sets it to light and darken its lights. Drawn while
/// live (the component enabled, on an active object).
class LensFlare final : public Component {
 public:
  float brightness = 1.0f;  ///< strength of the glow (0 = off; 1 = full)
  Color color = Color::white();
  float fadeSpeed = 3.0f;  ///< how fast the glow fades in and out when hidden or shown (per second)

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
