#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Callback.h"

namespace platform {

/// The listener list of a widget event (a button's click, a slider's value change).
///
/// Listeners run in the order they were added. A listener may add or remove listeners
/// while the event runs: removed ones that have not run yet are skipped, added ones first
/// run the next time.
template <class... Args>
class UiEvent {
 public:
  using Listener = core::Callback<Args...>;

  /// Adds a method binding (`{this, &Menu::OnPlay}`) or a free function; remove it later
  /// with an equal binding.
  void AddListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  /// Adds a lambda; keep the returned listener to remove it later.
  template <class F>
    requires std::invocable<F&, Args...> && (!std::is_pointer_v<std::decay_t<F>>) &&
             (!std::same_as<std::decay_t<F>, Listener>)
  Listener AddListener(F&& function) {
    Listener listener = Listener::FromLambda(std::function<void(Args...)>(std::forward<F>(function)));
    listeners_.push_back(listener);
    return listener;
  }

  /// Removes the first listener equal to `listener`; nothing when there is none.
  void RemoveListener(const Listener& listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end()) return;
    if (invoking_ > 0) {
      *found = Listener{};  // compacted once the running Invoke ends
    } else {
      listeners_.erase(found);
    }
  }

  void RemoveAllListeners() {
    if (invoking_ > 0) {
      std::fill(listeners_.begin(), listeners_.end(), Listener{});
    } else {
      listeners_.clear();
    }
  }

  void Invoke(Args... args) {
    ++invoking_;
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (!listeners_[i]) continue;
      const Listener listener = listeners_[i];  // the list may grow while it runs
      listener(args...);
    }
    if (--invoking_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l; });
  }

  std::size_t listenerCount() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l); }));
  }

 private:
  std::vector<Listener> listeners_;
  int invoking_ = 0;
};

}  // namespace platform
