#include "platform/ads/standin/AdWorker.h"

namespace platform {

AdWorker::~AdWorker() { Stop(); }

void AdWorker::Post(Clock::time_point notBefore, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.emplace(std::make_pair(notBefore, posted_++), std::move(task));
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { Run(); });
      threadId_ = thread_.get_id();
    }
  }
  wake_.notify_one();
}

void AdWorker::Stop() {
  std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(tasks_);
  }
  wake_.notify_all();
  // Let go of the dropped tasks unlocked: one may hold the last share of our owner.
  dropped.clear();
  // A handler that stops the network from the worker itself cannot join its own thread, and
  // the thread must not outlive us: it ends once the task in hand returns, and the owner's
  // thread joins it on its next stop or in the destructor.
  if (isWorkerThread()) return;
  if (thread_.joinable()) thread_.join();
}

bool AdWorker::started() const {
  std::lock_guard lock(mutex_);
  return thread_.joinable();
}

void AdWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (tasks_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto first = tasks_.begin();
    // A copy: the wait lets go of the lock, and a stop may clear the task meanwhile.
    const Clock::time_point due = first->first.first;
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    std::function<void()> task = std::move(first->second);
    tasks_.erase(first);
    // Run unlocked: a task may post more work.
    lock.unlock();
    task();
    // Released unlocked too, for the same reason as in Stop.
    task = nullptr;
    lock.lock();
  }
}

}  // namespace platform
