#include "platform/ads/standin/StandInConsentInformation.h"

#include <algorithm>

#include "platform/ads/standin/StandInAdCore.h"
#include "platform/ads/standin/StandInConsentForm.h"

namespace platform {

StandInConsentInformation::StandInConsentInformation(std::shared_ptr<StandInAdCore> core)
    : core_(std::move(core)), store_(core_->settings().consentFile) {}

ConsentStatus StandInConsentInformation::StatusFor(const ConsentRequestParameters& parameters, bool stored) {
  const ConsentDebugSettings& debug = parameters.consentDebugSettings;
  const auto& ids = debug.testDeviceHashedIds;
  const bool testDevice = std::find(ids.begin(), ids.end(), "SIMULATOR") != ids.end() ||
                          std::find(ids.begin(), ids.end(), kThisDeviceHashedId) != ids.end();
  if (testDevice && debug.debugGeography == DebugGeography::EEA) {
    return stored ? ConsentStatus::Obtained : ConsentStatus::Required;
  }
  if (testDevice && debug.debugGeography == DebugGeography::NotEEA) return ConsentStatus::NotRequired;
  // The desktop is outside the EEA.
  return stored ? ConsentStatus::Obtained : ConsentStatus::NotRequired;
}

void StandInConsentInformation::Update(const ConsentRequestParameters& parameters,
                                       std::function<void(std::optional<FormError>)> onDone) {
  if (core_->isShutDown()) return;
  const double latency = core_->outcomes().NextLatency();
  // Read here, on the main thread: a damaged file's log line comes from the call that met it.
  store_.answer();
  std::weak_ptr<StandInConsentInformation> weak = weak_from_this();
  // The status comes from the answer stored when the result is raised: the player may answer,
  // or the answer be forgotten, while the update is on its way.
  core_->Request(latency, [weak, parameters, onDone = std::move(onDone)]() -> AdEventQueue::Raise {
    return [weak, parameters, onDone] {
      if (const auto consent = weak.lock()) {
        consent->status_ = StatusFor(parameters, consent->store_.answer().has_value());
      }
      if (onDone) onDone(std::nullopt);
    };
  });
}

void StandInConsentInformation::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
  if (core_->isShutDown()) return;
  const double latency = core_->outcomes().NextLatency();
  std::weak_ptr<StandInConsentInformation> weak = weak_from_this();
  // Decided when the result is raised, from the status at that moment: an update's result, an
  // answer or a reset before then counts, however soon the worker gets to the request.
  core_->Request(latency, [weak, onLoaded = std::move(onLoaded)]() -> AdEventQueue::Raise {
    return [weak, onLoaded] {
      const auto consent = weak.lock();
      if (!consent) return;
      const ConsentStatus status = consent->status_;
      if (status != ConsentStatus::Required) {
        const FormError error{
            1, std::string("no consent form is needed: the consent status is ") + ConsentStatusName(status)};
        if (onLoaded) onLoaded(nullptr, error);
        return;
      }
      if (onLoaded) onLoaded(std::make_shared<StandInConsentForm>(consent), std::nullopt);
    };
  });
}

void StandInConsentInformation::Reset() {
  store_.Forget();
  status_ = ConsentStatus::Unknown;
}

void StandInConsentInformation::Answered(bool consented) {
  store_.Keep(consented);
  status_ = ConsentStatus::Obtained;
}

}  // namespace platform
