#pragma once

#include <memory>

#include "platform/ads/ConsentForm.h"

namespace platform {

class StandInConsentInformation;

/// The stand-in's consent form: an overlay with consent and do-not-consent.
class StandInConsentForm : public ConsentForm {
 public:
  explicit StandInConsentForm(std::shared_ptr<StandInConsentInformation> consent) : consent_(std::move(consent)) {}

  void Show(std::function<void(std::optional<FormError>)> onDismissed) override;

 private:
  std::shared_ptr<StandInConsentInformation> consent_;
};

}  // namespace platform
