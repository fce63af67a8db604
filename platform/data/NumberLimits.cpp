/*
 * Puts an interval into words for an error line, choosing the wording by whether each bound is
 * itself allowed.
 */
#include "platform/data/NumberLimits.h"

#include "platform/data/NumberText.h"

namespace platform {

std::string NumberLimits::Words() const {
  // The space belongs to the unit, so a factor with an empty unit ends right after its number.
  const std::string unitWords = *unit ? std::string(" ") + unit : std::string();
  if (lowIncluded && highIncluded) return "must be between " + NumberText(low) + " and " + NumberText(high) + unitWords;
  return "must be " + std::string(lowIncluded ? "at least " : "above ") + NumberText(low) + " and " +
         (highIncluded ? "at most " : "below ") + NumberText(high) + unitWords;
}

}  // namespace platform
