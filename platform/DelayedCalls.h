#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Ref.h"

namespace platform {

class Component;

/// Named delayed calls ("NeutralCar" after 1 s), due on game time.
///
/// A call is due at the first timer phase whose game time has reached its due time.
/// Repeating calls schedule their next run from the due time, not from the moment they
/// ran, so they do not drift.
class DelayedCalls {
 public:
  void Schedule(Component& owner, std::string_view name, double dueTime, double repeatSeconds,
                std::function<void()> call);
  void Cancel(const Component& owner, std::string_view name);
  void CancelAll(const Component& owner);
  bool IsPending(const Component& owner, std::string_view name) const;
  std::size_t size() const { return calls_.size(); }

  /// Runs every call due at `now`, in due order (ties in scheduling order). Calls
  /// scheduled while running wait for the next phase.
  void RunDue(double now);
  /// Drops calls whose owner is gone.
  void DropOrphans();

 private:
  struct Call {
    Ref<Component> owner;
    const Component* ownerKey;
    std::string name;
    double due;
    double repeat;  // below 0: runs once
    unsigned long long order;
    std::function<void()> call;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  unsigned long long nextOrder_ = 1;
  bool running_ = false;
};

}  // namespace platform
