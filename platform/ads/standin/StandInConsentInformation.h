#pragma once

#include <atomic>
#include <memory>

#include "platform/ads/ConsentInformation.h"
#include "platform/ads/standin/ConsentStore.h"

namespace platform {

class StandInAdCore;

/// The stand-in consent service. The debug settings apply on a test device: the list holds
/// "SIMULATOR" (the desktop counts as a simulator) or this device's own hashed id. With
/// them, the EEA needs consent and elsewhere does not; without them the desktop is outside
/// the EEA. A stored answer makes the status Obtained where consent is needed.
class StandInConsentInformation : public ConsentInformation,
                                  public std::enable_shared_from_this<StandInConsentInformation> {
 public:
  /// This device's hashed id as the consent service reports it (made up, 32 hex digits).
  static constexpr const char* kThisDeviceHashedId = "5A7E1D0C4B3F2E19A8D6C5B4E3F2A190";

  explicit StandInConsentInformation(std::shared_ptr<StandInAdCore> core);

  void Update(const ConsentRequestParameters& parameters,
              std::function<void(std::optional<FormError>)> onDone) override;
  ConsentStatus status() const override { return status_; }
  void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) override;
  void Reset() override;

  // The form's side.
  /// The player answered: the answer is kept and consent is obtained.
  void Answered(bool consented);
  StandInAdCore& core() { return *core_; }

 private:
  static ConsentStatus StatusFor(const ConsentRequestParameters& parameters, bool stored);

  std::shared_ptr<StandInAdCore> core_;
  ConsentStore store_;
  std::atomic<ConsentStatus> status_{ConsentStatus::Unknown};
};

}  // namespace platform
