/*
 * Holds callbacks with due times under one mutex and hands them out one at a time. A ticket links
 * a reserved place to the result filled in later, and the condition variable lets the raising
 * thread sleep until that result or a close arrives. Callbacks run with the mutex released, so
 * they may push further events.
 */
#include "platform/ads/standin/AdEventQueue.h"

#include <algorithm>

namespace platform {

AdEventQueue::Ticket AdEventQueue::Reserve(double due) {
  std::lock_guard lock(mutex_);
  const Ticket ticket = next_++;
  // Once closed, the ticket is still handed out but has no entry, so the later `Fill` finds
  // nothing and returns.
  if (!closed_) entries_.push_back({due, ticket, false, {}});
  return ticket;
}

void AdEventQueue::Fill(Ticket ticket, Raise raise) {
  {
    std::lock_guard lock(mutex_);
    const auto entry =
        std::find_if(entries_.begin(), entries_.end(), [ticket](const Entry& e) { return e.ticket == ticket; });
    if (entry == entries_.end()) return;
    entry->raise = std::move(raise);
    entry->ready = true;
  }
  filled_.notify_all();
}

void AdEventQueue::Push(double due, Raise raise) {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  entries_.push_back({due, next_++, true, std::move(raise)});
}

void AdEventQueue::RaiseDue(double now) {
  for (;;) {
    Raise raise;
    {
      std::unique_lock lock(mutex_);
      const auto earliest = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.due < b.due || (a.due == b.due && a.ticket < b.ticket);
      });
      if (earliest == entries_.end() || earliest->due > now) return;
      const Ticket ticket = earliest->ticket;
      // The worker finishes a request in microseconds; a due one is rarely still in hand.
      filled_.wait(lock, [&] {
        return closed_ || std::any_of(entries_.begin(), entries_.end(),
                                      [ticket](const Entry& e) { return e.ticket == ticket && e.ready; });
      });
      if (closed_) return;
      // Looked up again by ticket: the wait released the lock, and a push meanwhile may have
      // reallocated the vector and left `earliest` dangling.
      const auto entry =
          std::find_if(entries_.begin(), entries_.end(), [ticket](const Entry& e) { return e.ticket == ticket; });
      raise = std::move(entry->raise);
      entries_.erase(entry);
    }
    if (raise) raise();
  }
}

void AdEventQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    entries_.clear();
  }
  filled_.notify_all();
}

std::size_t AdEventQueue::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace platform
