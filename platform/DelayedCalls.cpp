/*
 * Keeps a flat list of timed callbacks and runs those that are due when RunDue is given the game
 * time. Cancelling only marks an entry; RunDue and DropOrphans do the erasing, so a callback can
 * cancel or schedule others while the list is being worked through. Entries are matched by owner
 * address and name, and found again by their unique order number.
 */
#include "platform/DelayedCalls.h"

#include <algorithm>

#include "platform/Component.h"

namespace platform {
namespace {
constexpr double kDueTolerance = 1e-7;
}

void DelayedCalls::Schedule(Component& owner, std::string_view name, double dueTime, double repeatSeconds,
                            std::function<void()> call) {
  calls_.push_back(
      Call{Ref<Component>(owner), &owner, std::string(name), dueTime, repeatSeconds, nextOrder_++, std::move(call)});
}

void DelayedCalls::Cancel(const Component& owner, std::string_view name) {
  for (Call& call : calls_) {
    if (call.ownerKey == &owner && call.name == name) call.cancelled = true;
  }
}

void DelayedCalls::CancelAll(const Component& owner) {
  for (Call& call : calls_) {
    if (call.ownerKey == &owner) call.cancelled = true;
  }
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& call) { return !call.cancelled && call.ownerKey == &owner && call.name == name; });
}

void DelayedCalls::RunDue(double now) {
  // A callback that calls back in here would otherwise start a nested pass.
  if (running_) return;
  running_ = true;
  // Collect the due ones first: a call may schedule or cancel others.
  std::vector<std::pair<double, unsigned long long>> due;
  for (const Call& call : calls_) {
    if (!call.cancelled && call.due <= now + kDueTolerance) due.emplace_back(call.due, call.order);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [dueTime, order] : due) {
    // Looked up again each time: a call may have scheduled others and moved the list.
    auto it = std::find_if(calls_.begin(), calls_.end(), [order = order](const Call& c) { return c.order == order; });
    if (it == calls_.end() || it->cancelled) continue;
    Component* owner = it->owner.get();
    if (!owner || owner->IsDestroying()) {
      it->cancelled = true;
      continue;
    }
    // Copied because the callback may schedule more, which can reallocate calls_ and destroy the
    // function being run.
    std::function<void()> call = it->call;
    if (it->repeat > 0) {
      // A call due at 2.0 with repeat 0.5 that runs at 2.03 is next due at 2.5. It runs at most
      // once per pass, however far behind it is.
      it->due += it->repeat;
    } else {
      it->cancelled = true;
    }
    call();
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
  running_ = false;
}

void DelayedCalls::DropOrphans() {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.owner; }),
               calls_.end());
}

}  // namespace platform
