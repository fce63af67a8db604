#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

/// The boot screen: fills the loading bar and brings the long-lived services up one after
/// the other, then loads the next scene (the menu). The ads come first, so the menu always
/// finds the coordinator; the waits are in real time, so a stopped clock cannot stall it.
class LoadScene : public platform::Component {
 public:
  // Set by the boot scene. Both objects start inactive: activating them is what starts
  // their components, and the boot's timing rests on that.
  platform::GameObject* googleADController = nullptr;  ///< carries the ad coordinator and its slots
  platform::GameObject* deviceQualityObj = nullptr;    ///< carries `MobileQuality`
  platform::Image* loadingBar = nullptr;               ///< a filled image

  /// Begins loading, without waiting for it, the scene one build index above the active one.
  void LoadNextScene();

  static constexpr double kAdsLeadSeconds = 6;   ///< from the ads to the device settings (real s)
  static constexpr double kSettleSeconds = 2;    ///< from the device settings to the load (real s)
  static constexpr double kBarFillSeconds = 10;  ///< the bar's run from its start to full (s)

 protected:
  void Start() override;

 private:
  platform::Routine InitModules();
};
