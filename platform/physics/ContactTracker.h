#pragma once

#include <cstdint>
#include <vector>

namespace platform {

/// Remembers which pairs of colliders touch, so each beginning of contact is reported once.
///
/// Contact points come and go from one step to the next while a car leans on a barrier, so
/// a pair only ends after it has been absent for `kStepsToEnd` steps in a row; touching
/// again within that time is the same contact. Pairs are kept sorted by their two collider
/// ids, so nothing depends on pointer values or hash order.
class ContactTracker {
 public:
  static constexpr long long kStepsToEnd = 3;

  struct Pair {
    std::uint64_t key = 0;
    long long lastSeen = 0;  ///< the last step it touched in
    long long beganAt = 0;   ///< the step it began in
    int event = -1;          ///< the caller's note for a pair that began this step
  };

  static std::uint64_t KeyOf(int first, int second);
  static int FirstOf(std::uint64_t key) { return static_cast<int>(key >> 32); }
  static int SecondOf(std::uint64_t key) { return static_cast<int>(key & 0xFFFFFFFFu); }

  /// Marks two colliders (ids in either order) as touching in `step` and returns their
  /// record; `beganAt == step` when the contact began in this step. The reference holds
  /// until the next call.
  Pair& Touch(int first, int second, long long step);
  /// Ends the pairs that have not touched for `kStepsToEnd` steps up to `step`.
  void Age(long long step);
  /// Drops every pair of a collider that left the world.
  void Forget(int colliderId);
  void Clear() { pairs_.clear(); }
  std::size_t pairCount() const { return pairs_.size(); }

 private:
  std::vector<Pair> pairs_;
};

}  // namespace platform
