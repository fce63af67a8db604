/*
 * Puts the consent form on the screen through the core's presenter and reports how it ended
 * through the core's event route, with an error if the form could not show.
 */
#include "platform/ads/standin/StandInConsentForm.h"

#include "platform/ads/standin/StandInAdCore.h"
#include "platform/ads/standin/StandInConsentInformation.h"

namespace platform {

void StandInConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed) {
  StandInAdCore& core = consent_->core();
  if (core.isShutDown()) return;
  std::optional<AdError> refused = core.WhyScreenUnavailable();
  if (!refused) {
    std::shared_ptr<StandInConsentInformation> consent = consent_;
    const bool shown = core.presenter()->ShowConsentForm([consent, onDismissed](bool consented) {
      // The answer is stored before the event goes out, so onDismissed already finds the status
      // Obtained, whichever way the player answered.
      consent->Answered(consented);
      consent->core().Emit([onDismissed] {
        if (onDismissed) onDismissed(std::nullopt);
      });
    });
    if (shown) return;
    refused = core.WhyScreenUnavailable();
  }
  const FormError error{refused ? refused->code : 0, refused ? refused->message : "the form could not show"};
  core.Emit([onDismissed, error] {
    if (onDismissed) onDismissed(error);
  });
}

}  // namespace platform
