#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ads/ConsentForm.h"

/// Asks the player for consent through the network's consent service: when the service
/// says consent is required, the form is loaded and shown. The answer changes nothing else
/// in the game.
class GoogleUmpController : public platform::Component {
 public:
  /// `testDeviceId`: the one test device (32 hex digits) on which the service applies its
  /// debug settings, beside "SIMULATOR".
  explicit GoogleUmpController(std::string testDeviceId);

  void UpdateConsentInformation();
  /// Loads the consent form, then shows it.
  void LoadConsentForm();
  /// Shows the loaded form; called only with a form loaded.
  void ShowConsentForm();
  /// Forgets the stored answer, so the next update asks again.
  void ResetConsentInformation();

  const std::vector<std::string>& testDeviceIds() const { return TEST_DEVICE_IDS; }

 protected:
  void Awake() override;

 private:
  std::vector<std::string> TEST_DEVICE_IDS;
  std::shared_ptr<platform::ConsentForm> _consentForm;
};
