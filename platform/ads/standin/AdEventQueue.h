#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

/// The network's events waiting for the frame's ad step, once they go to the main thread.
///
/// An event is due at a time of the engine's real clock (seconds), so a headless run raises
/// every result in the same frame on every machine. A request's result is reserved when the
/// request is made and filled in by the worker; raising waits for the worker when a due
/// result is not filled in yet.
class AdEventQueue {
 public:
  using Raise = std::function<void()>;
  using Ticket = std::uint64_t;

  /// Keeps a place, due at `due`, for an event the worker is still preparing.
  Ticket Reserve(double due);
  /// The worker's part: what to raise in that place (empty: nothing is raised).
  void Fill(Ticket ticket, Raise raise);
  /// An event ready now, due at `due`.
  void Push(double due, Raise raise);
  /// Raises everything due by `now`, earliest first (ties in the order they were made), on
  /// the calling thread. Events raised on the way that are due by `now` are raised too.
  void RaiseDue(double now);
  /// Drops everything and wakes a waiting `RaiseDue`; later events are ignored.
  void Close();
  std::size_t size() const;

 private:
  struct Entry {
    double due = 0;
    Ticket ticket = 0;
    bool ready = false;
    Raise raise;
  };

  mutable std::mutex mutex_;
  std::condition_variable filled_;
  std::vector<Entry> entries_;
  Ticket next_ = 0;
  bool closed_ = false;
};

}  // namespace platform
