#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "core/Callback.h"
#include "core/Event.h"

namespace platform {

/// The listener list of a widget event (a button's click, a slider's value change): the
/// game's multicast event with the names scene code binds widgets with.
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
    if (listener) event_.Add(std::move(listener));
  }
  /// Adds a lambda; keep the returned listener to remove it later.
  template <class F>
  requires std::invocable<F&, Args...> &&
      (!std::is_pointer_v<std::decay_t<F>>)&&(!std::same_as<std::decay_t<F>, Listener>)Listener
      AddListener(F&& function) {
    Listener listener = Listener::FromLambda(std::function<void(Args...)>(std::forward<F>(function)));
    event_.Add(listener);
    return listener;
  }

  /// Removes one listener equal to `listener`; nothing when there is none.
  void RemoveListener(const Listener& listener) { event_.Remove(listener); }
  void RemoveAllListeners() { event_.Clear(); }
  void Invoke(Args... args) { event_.Raise(std::forward<Args>(args)...); }
  std::size_t listenerCount() const { return event_.Count(); }

 private:
  core::Event<Args...> event_;
};

}  // namespace platform
