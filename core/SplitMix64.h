#pragma once

#include <cstdint>

namespace core {

/// splitmix64: our own random numbers, the same on every machine and library version,
/// which the standard distributions do not promise.
struct SplitMix64 {
  static constexpr std::uint64_t kGamma = 0x9e3779b97f4a7c15ULL;

  /// The output mix: nearby inputs give unrelated outputs.
  static constexpr std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  /// Advances `state` and returns the next number.
  static constexpr std::uint64_t Next(std::uint64_t& state) { return Mix(state += kGamma); }
};

}  // namespace core
