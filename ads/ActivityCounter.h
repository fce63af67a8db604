#pragma once

#include "platform/Component.h"

/// Counts a screen's activations for the menu's interstitial gate: each time its object
/// is shown, the coordinator's `activityCounter` goes up by one.
class ActivityCounter : public platform::Component {
 protected:
  void OnEnable() override;
};
