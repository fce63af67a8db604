#pragma once

#include "level/Popups.h"

namespace platform {
class Text;
}

/// A message with a close button; the level controller sets the text and shows it.
class MessageBoxPanel : public Popups {
 public:
  platform::Text* messageTxt = nullptr;

  void HidePanel() override;

 protected:
  void Start() override;
};
