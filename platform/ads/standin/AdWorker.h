#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

/// The stand-in network's own thread: runs posted tasks once their wall-clock time has come,
/// in time order (ties in posting order). Started by the first post, so an engine that never
/// uses ads never starts a thread. `Stop` joins it and drops what has not run. It must not be
/// destroyed from its own thread.
class AdWorker {
 public:
  using Clock = std::chrono::steady_clock;

  AdWorker() = default;
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;
  ~AdWorker();

  /// Runs `task` on the worker at `notBefore` or later. Ignored once stopped.
  void Post(Clock::time_point notBefore, std::function<void()> task);
  /// Finishes the task in hand, drops the rest and joins. Later posts are ignored. Called
  /// from a task, it only stops: the join waits for the next call from another thread.
  void Stop();
  bool started() const;
  bool isWorkerThread() const { return std::this_thread::get_id() == threadId_; }

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> tasks_;
  std::uint64_t posted_ = 0;
  bool stopping_ = false;
  std::thread thread_;
  std::thread::id threadId_;
};

}  // namespace platform
