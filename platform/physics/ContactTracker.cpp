/*
 * Keeps one record per touching pair in a vector sorted by key. `Touch` finds or inserts it by
 * binary search, and `Age` and `Forget` erase without disturbing the order.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace platform {

// Ids 7 and 3 give 3 in the upper half and 7 in the lower, whichever comes first.
std::uint64_t ContactTracker::KeyOf(int first, int second) {
  const auto low = static_cast<std::uint32_t>(std::min(first, second));
  const auto high = static_cast<std::uint32_t>(std::max(first, second));
  return (static_cast<std::uint64_t>(low) << 32) | high;
}

ContactTracker::Pair& ContactTracker::Touch(int first, int second, long long step) {
  const std::uint64_t key = KeyOf(first, second);
  auto at = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const Pair& pair, std::uint64_t wanted) { return pair.key < wanted; });
  if (at == pairs_.end() || at->key != key) {
    at = pairs_.insert(at, Pair{key, step, step, -1});
  }
  at->lastSeen = step;
  return *at;
}

void ContactTracker::Age(long long step) {
  // A pair last seen in step 10 survives step 12 and ends in step 13.
  std::erase_if(pairs_, [step](const Pair& pair) { return step - pair.lastSeen >= kStepsToEnd; });
}

void ContactTracker::Forget(int colliderId) {
  std::erase_if(pairs_, [colliderId](const Pair& pair) {
    return FirstOf(pair.key) == colliderId || SecondOf(pair.key) == colliderId;
  });
}

}  // namespace platform
