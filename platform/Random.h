#pragma once

#include <cstdint>

namespace platform {

/// The game's random numbers. Headless runs seed it with a fixed value so a run (and a
/// replay of it) draws the same numbers every time; the windowed game seeds it from the
/// system.
///
/// Its own generator (splitmix64) rather than the standard distributions, whose output
/// differs between library versions.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed5eedULL) : state_(seed) {}

  void Seed(std::uint64_t seed) { state_ = seed; }
  /// A uniformly drawn integer from `minInclusive` to `maxInclusive`.
  int Range(int minInclusive, int maxInclusive);
  /// A uniformly drawn float in [0, 1).
  float Value();

 private:
  std::uint64_t Next();
  std::uint64_t state_;
};

}  // namespace platform
