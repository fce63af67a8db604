/*
 * Runs the consent flow as a chain of callbacks: `UpdateConsentInformation` asks the service, a
 * required status leads to `LoadConsentForm`, and a loaded form goes straight to
 * `ShowConsentForm`. An error at one step is logged and ends the chain, with no retry. Each
 * callback holds a `Ref` to the component and returns at once when it is gone, since an answer may
 * come late.
 */
#include "ads/GoogleUmpController.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdNetwork.h"

using platform::Log;

GoogleUmpController::GoogleUmpController(std::string testDeviceId)
    : TEST_DEVICE_IDS{"SIMULATOR", std::move(testDeviceId)} {}

void GoogleUmpController::Awake() {
  // The same options as the coordinator's start-up: the consent answer may come first.
  engine().ads().SetDeliverEventsOnMainThread(true);
  engine().ads().SetPauseAppWhileFullScreenOnIos(true);
}

void GoogleUmpController::UpdateConsentInformation() {
  Log::Info("Updating consent information.");
  platform::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = true;
  parameters.consentDebugSettings.debugGeography = platform::DebugGeography::EEA;
  parameters.consentDebugSettings.testDeviceHashedIds = TEST_DEVICE_IDS;
  platform::Ref<GoogleUmpController> self(this);
  engine().ads().consentInformation().Update(parameters, [self](std::optional<platform::FormError> error) {
    if (!self) return;
    if (error) {
      Log::Error("Failed to update consent information with error: " + error->message);
      return;
    }
    // Read inside the callback, because the update may have changed the status.
    const platform::ConsentStatus status = self->engine().ads().consentInformation().status();
    Log::Info(std::string("Consent information updated to ") + platform::ConsentStatusName(status) +
              ". You may load the consent form.");
    // With another status the chain ends here and no form is loaded.
    if (status == platform::ConsentStatus::Required) self->LoadConsentForm();
  });
}

void GoogleUmpController::LoadConsentForm() {
  Log::Info("Loading consent form.");
  platform::Ref<GoogleUmpController> self(this);
  engine().ads().consentInformation().LoadConsentForm(
      [self](std::shared_ptr<platform::ConsentForm> form, std::optional<platform::FormError> error) {
        if (!self) return;
        // The missing form, not the error, marks the failure, so the error may be absent and needs
        // the fallback text.
        if (!form) {
          Log::Error("Failed to load consent form with error: " + (error ? error->message : "unknown error"));
          return;
        }
        // Stored before showing, because `ShowConsentForm` takes the form from this field; it
        // stays there until a later load replaces it.
        self->_consentForm = std::move(form);
        Log::Info("Consent form is loaded and is ready to show.");
        self->ShowConsentForm();
      });
}

void GoogleUmpController::ShowConsentForm() {
  if (!_consentForm) return;
  _consentForm->Show([self = platform::Ref<GoogleUmpController>(this)](std::optional<platform::FormError> error) {
    if (!self) return;
    if (error) {
      Log::Error("Failed to show consent form with error: " + error->message);
      return;
    }
    Log::Info("consent form shown");
  });
}

void GoogleUmpController::ResetConsentInformation() {
  engine().ads().consentInformation().Reset();
  Log::Info("Consent information has been reset.");
}
