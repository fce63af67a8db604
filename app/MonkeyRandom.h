#pragma once

#include <cstdint>

#include "core/SplitMix64.h"
/// The monkey's own random numbers: SplitMix64 with ranges in plain integer arithmetic, so a
/// seed makes the same run with every compiler and standard library.
class MonkeyRandom {
 public:
  explicit MonkeyRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() { return core::SplitMix64::Next(state_); }
  /// 0 to count - 1 (0 when count is 0). The modulo bias is far below anything a monkey notices.
  std::uint64_t Below(std::uint64_t count) { return count == 0 ? 0 : Next() % count; }
  /// lowest to highest, both included.
  long long Between(long long lowest, long long highest) {
    return lowest + static_cast<long long>(Below(static_cast<std::uint64_t>(highest - lowest) + 1));
  }
  /// True `perMille` times in a thousand.
  bool Chance(int perMille) { return static_cast<int>(Below(1000)) < perMille; }
  /// A fraction 0 to 1 in steps of 1/1024, for points on the screen.
  float Fraction() { return static_cast<float>(Below(1025)) / 1024.0f; }

 private:
  std::uint64_t state_;
};
