#pragma once

#include <functional>
#include <optional>

#include "platform/ads/ConsentTypes.h"

namespace platform {

/// A loaded consent form: an overlay asking the player to consent or not.
class ConsentForm {
 public:
  virtual ~ConsentForm() = default;

  /// Shows the form; `onDismissed` runs once the player has answered (no error), or at
  /// once with an error when the form cannot show. Delivered like the network's events.
  virtual void Show(std::function<void(std::optional<FormError>)> onDismissed) = 0;
};

}  // namespace platform
