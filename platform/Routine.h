#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

/// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { NextFrame, GameSeconds, RealSeconds };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
};

/// A timed routine: a C++20 coroutine that a component starts with `StartRoutine` and
/// that waits with `co_await WaitForSeconds{3}` (game time, scaled),
/// `co_await WaitForSecondsRealtime{6}` (real time, ignores the time scale) or
/// `co_await NextFrame{}`. The engine resumes it on the main thread, in the frame's
/// timer phase, and destroys it when it finishes or its component goes away.
///
/// Consecutive waits carry leftover time forward: waiting 6 s and then 2 s resumes at
/// 8 s after the start, whatever the frame rate.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Hands the coroutine over to its runner.
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = wait; }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits the given seconds of game time (scaled by the time scale).
struct WaitForSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::GameSeconds, seconds}}; }
};

/// Waits the given seconds of real time; a time scale of 0 does not stall it.
struct WaitForSecondsRealtime {
  double seconds;
  detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::RealSeconds, seconds}}; }
};

/// Waits until the next frame's timer phase.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::NextFrame, 0}}; }
};

/// Identifies a running routine so it can be stopped.
struct RoutineId {
  unsigned long long value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace platform
