/*
 * Turns one shared 64-bit state into integers and floats; every draw advances it, so call order
 * affects later results.
 */
#include "platform/Random.h"

#include <utility>

#include "core/SplitMix64.h"
namespace platform {

std::uint64_t Random::Next() { return core::SplitMix64::Next(state_); }

int Random::Range(int minInclusive, int maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // Widening before subtracting avoids int overflow; -2 to 3 gives a span of 6.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t draw = Next();
  while (draw >= limit) draw = Next();
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

// The top 24 bits fit a float exactly, so rounding never yields 1.
float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24); }

}  // namespace platform
