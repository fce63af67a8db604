#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class AudioManager;

/// Plays one sound of a bank each time its object shows (the coins as the level-complete
/// panel pays, "fail" as the level-failed panel comes up).
class PlaysWhenShown : public platform::Component {
 public:
  platform::Ref<AudioManager> bank;
  std::string sound;

 protected:
  void OnEnable() override;
};
