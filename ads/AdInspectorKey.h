#pragma once

#include "platform/Component.h"

/// F12 opens the ad network's inspector (a diagnostic screen listing every slot's state)
/// through the coordinator, on a desktop build with a keyboard. Nothing on the screen
/// opens it: it is for whoever looks after the game's ads.
class AdInspectorKey : public platform::Component {
 protected:
  void Update() override;
};
