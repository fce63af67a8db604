#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "progression/ProgressKeys.h"

namespace platform {
class Image;
class Transform;
}  // namespace platform

/// An on/off switch for one saved setting (1 on, anything else off): pressing it flips the
/// stored value, and it shows the stored value whenever it is shown, so the menu's panel and
/// the play scene's agree.
class SettingSwitch : public platform::Component {
 public:
  ProgressKeys::IntKey key{};
  platform::Image* track = nullptr;     ///< coloured by the state
  platform::Transform* knob = nullptr;  ///< slides to the right when on
  float knobTravel = 0;                 ///< from the middle to either end (reference units)
  platform::Color onColor;
  platform::Color offColor;

  bool IsOn() const;
  /// Flips the stored setting and shows it.
  void Toggle();
  /// Shows the stored state.
  void Show();

 protected:
  void OnEnable() override;
};
