#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class PanelStill;

/// Marks a panel that stands over the still of the moment: tells the still each time the
/// panel shows and hides.
class StandsOverStill : public platform::Component {
 public:
  platform::Ref<PanelStill> still;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
