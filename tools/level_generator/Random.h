#pragma once

#include <cstdint>

#include "core/SplitMix64.h"
/// The generator's own random numbers (splitmix64): the same seed gives the same levels on
/// every machine and library version, which the standard distributions do not promise.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() { return core::SplitMix64::Next(state_); }
  /// In [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  /// In [low, high).
  double Uniform(double low, double high) { return low + (high - low) * Unit(); }
  /// In [low, high], both included.
  int Int(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1)); }
  bool Chance(double probability) { return Unit() < probability; }
  /// -1 or +1.
  int Sign() { return (Next() & 1) ? 1 : -1; }

 private:
  std::uint64_t state_;
};
