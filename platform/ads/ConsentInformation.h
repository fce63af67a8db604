#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/ads/ConsentForm.h"
#include "platform/ads/ConsentTypes.h"

namespace platform {

/// The consent service: whether the player must be asked, and the form that asks. The
/// answer is kept across runs in the service's own storage, never in the game's keys.
/// Called on the main thread only; results are delivered like the network's events.
class ConsentInformation {
 public:
  virtual ~ConsentInformation() = default;

  /// Works out the consent requirement for these parameters; `onDone` gets an error or
  /// nothing, and `status()` holds the outcome afterwards.
  virtual void Update(const ConsentRequestParameters& parameters,
                      std::function<void(std::optional<FormError>)> onDone) = 0;
  virtual ConsentStatus status() const = 0;
  /// Loads the form; `onLoaded` gets the form, or none and (usually) an error.
  virtual void LoadConsentForm(
      std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) = 0;
  /// Forgets the stored answer: the next update asks again.
  virtual void Reset() = 0;
};

}  // namespace platform
