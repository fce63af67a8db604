#pragma once

#include <string>

namespace platform {

/// The interval a number of a data file must lie in, with its unit, and the words an error
/// line uses for it. Every number a file gives has one, written once beside its field, so
/// nothing absurd (a wheel of 1e38 m, a cone 1e30 m away) reaches the physics or the drawing.
struct NumberLimits {
  double low = 0;
  double high = 0;
  bool lowIncluded = true;
  bool highIncluded = true;
  const char* unit = "";  ///< after the bounds in the error line; empty for factors

  bool Allows(double value) const {
    const bool aboveLow = lowIncluded ? value >= low : value > low;
    const bool belowHigh = highIncluded ? value <= high : value < high;
    return aboveLow && belowHigh;
  }
  /// "must be between 0.05 and 2 m", "must be above 0 and at most 20 m".
  std::string Words() const;
};

/// From `low` to `high`, both included.
constexpr NumberLimits Between(double low, double high, const char* unit = "") { return {low, high, true, true, unit}; }
/// Above `low` (not at it), up to and including `high`.
constexpr NumberLimits AboveUpTo(double low, double high, const char* unit = "") {
  return {low, high, false, true, unit};
}
/// Strictly between `low` and `high`.
constexpr NumberLimits AboveBelow(double low, double high, const char* unit = "") {
  return {low, high, false, false, unit};
}

}  // namespace platform
