#pragma once

#include "platform/Component.h"

namespace platform {
class Button;
}

/// The ad test panel: three buttons whose actions the scene binds to the coordinator's
/// interstitial, rectangle banner and rewarded video. No behaviour of its own.
class TestAds : public platform::Component {
 public:
  platform::Button* interstitialButton = nullptr;
  platform::Button* rectadmobButton = nullptr;
  platform::Button* rewardedButton = nullptr;
};
