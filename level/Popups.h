#pragma once

#include "platform/Component.h"

namespace platform {
class Button;
}

/// Base of the closable pop-up panels: its close button hides the panel.
class Popups : public platform::Component {
 public:
  platform::Button* crossButton = nullptr;  ///< the close button

  /// Hides the panel's own object. The close button calls this overridable operation, so a
  /// derived panel's version is the one that runs.
  virtual void HidePanel();

 protected:
  /// Wires the close button to `HidePanel`.
  void Start() override;
};
