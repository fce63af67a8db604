#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/Assert.h"
#include "core/Callback.h"

namespace core {

/// A multicast list of callbacks, called in the order they were added.
///
/// The same callback may be added more than once and is then called once per addition.
/// Handlers may add and remove callbacks, and even raise the same event again, while it is
/// being raised:
///   - a callback removed during a raise is not called if the raise has not reached it yet;
///   - callbacks added during a raise wait for the next raise;
///   - removed entries are only marked during a raise and swept out once the outermost raise
///     ends, so the positions the raises are walking never shift.
/// Main thread only; there are no locks. Neither copyable nor movable: a copy taken mid-raise
/// would carry half-finished bookkeeping. The event must outlive any raise running on it.
template <class... Args>
class Event {
 public:
  using Handler = Callback<Args...>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Appends callback to the list.
  void Add(Handler callback) {
    PARKING_ASSERT(callback, "an empty Callback was added to an event");
    entries_.push_back({std::move(callback), false});
    ++count_;
  }

  /// Removes one occurrence of callback, the most recently added one; does nothing if it is
  /// not in the list.
  void Remove(const Handler& callback) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
      Entry& entry = entries_[i];
      if (entry.removed || !(entry.callback == callback)) continue;
      --count_;
      if (raising_ > 0) {
        entry.removed = true;
        needsSweep_ = true;
      } else {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return;
    }
  }

  Event& operator+=(Handler callback) {
    Add(std::move(callback));
    return *this;
  }
  Event& operator-=(const Handler& callback) {
    Remove(callback);
    return *this;
  }

  /// Calls every subscribed callback in order; with none subscribed, does nothing.
  void Raise(Args... args) {
    if (count_ == 0) return;
    RaiseScope scope(*this);
    // Only the entries present now; later additions wait for the next raise.
    const std::size_t end = entries_.size();
    for (std::size_t i = 0; i < end; ++i) {
      if (entries_[i].removed) continue;
      // A copy, so the call does not lean on the entry staying put: a handler may add
      // callbacks and make the list reallocate while it runs.
      const Handler callback = entries_[i].callback;
      callback(args...);
    }
  }
  void Invoke(Args... args) { Raise(std::forward<Args>(args)...); }

  /// The number of subscribed callbacks (duplicates counted).
  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }

  /// Removes every callback; during a raise, none of the remaining ones is called.
  void Clear() {
    if (raising_ > 0) {
      for (Entry& entry : entries_) entry.removed = true;
      needsSweep_ = !entries_.empty();
    } else {
      entries_.clear();
    }
    count_ = 0;
  }

 private:
  struct Entry {
    Handler callback;
    bool removed;
  };

  // Counts nested raises and sweeps removed entries when the outermost one ends, also if a
  // handler throws.
  class RaiseScope {
   public:
    explicit RaiseScope(Event& event) : event_(event) { ++event_.raising_; }
    ~RaiseScope() {
      if (--event_.raising_ == 0 && event_.needsSweep_) event_.Sweep();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

   private:
    Event& event_;
  };

  void Sweep() {
    std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
    needsSweep_ = false;
  }

  std::vector<Entry> entries_;
  std::size_t count_ = 0;  // Entries not marked removed.
  int raising_ = 0;        // Depth of raises in progress.
  bool needsSweep_ = false;
};

/// A parameterless event, like the car's pedal and gear events.
using ActionEvent = Event<>;

}  // namespace core
