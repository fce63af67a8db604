#pragma once

#include "platform/Component.h"
#include "platform/Ease.h"

/// Pops its panel in every time it is shown: from nothing to full size in half a second.
class PanelPopupAnimation : public platform::Component {
 public:
  platform::Ease easetype = platform::Ease::OutBack;  ///< the curve of the pop-in

 protected:
  void OnEnable() override;
};
