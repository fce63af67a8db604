#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/Assert.h"

namespace core {

/// A callable that can be compared, so an Event can find it again to remove it.
///
/// Three kinds, each equal only to its own kind:
///   - a free function: equal when it is the same function;
///   - an object and one of its methods: equal when both the object and the method are the
///     same, so a component can subscribe `{this, &Car::OnGas}` on enable and remove a freshly
///     made `{this, &Car::OnGas}` on disable;
///   - a lambda (FromLambda): equal only to copies of itself, since two lambdas cannot be
///     told apart; keep the Callback to remove it later.
/// A default-constructed Callback is empty and must not be called.
template <class... Args>
class Callback {
 public:
  using Function = void (*)(Args...);

  Callback() = default;

  /// Wraps a free function or a static method.
  // Implicit on purpose, so `event += &OnGas;` reads as it should.
  Callback(Function function) {  // NOLINT(google-explicit-constructor)
    PARKING_ASSERT(function != nullptr, "a Callback was made from a null function");
    StoreBytes(function);
    invoke_ = &CallFunction;
  }

  /// Wraps `target->method`; the method may belong to a base class of T. The target must
  /// outlive the subscription.
  template <class T, class Owner>
  Callback(T* target, void (Owner::*method)(Args...)) {
    static_assert(std::is_base_of_v<Owner, T>, "the method must belong to the target's class");
    PARKING_ASSERT(target != nullptr && method != nullptr, "a Callback was made from a null target or a null method");
    target_ = static_cast<Owner*>(target);
    StoreBytes(method);
    invoke_ = &CallMethod<Owner, void (Owner::*)(Args...)>;
  }

  /// Wraps `target->method` for a const method.
  template <class T, class Owner>
  Callback(const T* target, void (Owner::*method)(Args...) const) {
    static_assert(std::is_base_of_v<Owner, T>, "the method must belong to the target's class");
    PARKING_ASSERT(target != nullptr && method != nullptr, "a Callback was made from a null target or a null method");
    // Only ever called back through the const method.
    target_ = const_cast<Owner*>(static_cast<const Owner*>(target));
    StoreBytes(method);
    invoke_ = &CallMethod<const Owner, void (Owner::*)(Args...) const>;
  }

  /// Wraps any callable. Each call makes a new identity: the result equals only its copies.
  static Callback FromLambda(std::function<void(Args...)> function) {
    PARKING_ASSERT(function, "a Callback was made from an empty std::function");
    Callback callback;
    callback.lambda_ = std::make_shared<std::function<void(Args...)>>(std::move(function));
    callback.invoke_ = &CallLambda;
    return callback;
  }

  void operator()(Args... args) const {
    PARKING_ASSERT(invoke_ != nullptr, "an empty Callback was called; check it first");
    invoke_(*this, std::forward<Args>(args)...);
  }

  explicit operator bool() const { return invoke_ != nullptr; }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.invoke_ == b.invoke_ && a.target_ == b.target_ && a.bytes_ == b.bytes_ && a.lambda_ == b.lambda_;
  }

 private:
  using Invoker = void (*)(const Callback&, Args...);
  // Room for a function pointer or a member function pointer (two words on our compilers;
  // larger ones, as with virtual bases elsewhere, are refused at compile time).
  using Bytes = std::array<unsigned char, 2 * sizeof(void*)>;

  template <class P>
  void StoreBytes(P pointer) {
    static_assert(sizeof(P) <= sizeof(Bytes), "this method pointer does not fit in a Callback");
    // Unused bytes stay zero, so equal pointers always give equal byte arrays.
    std::memcpy(bytes_.data(), &pointer, sizeof(P));
  }

  template <class P>
  P LoadBytes() const {
    P pointer;
    std::memcpy(&pointer, bytes_.data(), sizeof(P));
    return pointer;
  }

  static void CallFunction(const Callback& self, Args... args) {
    self.LoadBytes<Function>()(std::forward<Args>(args)...);
  }

  template <class T, class Method>
  static void CallMethod(const Callback& self, Args... args) {
    T* target = static_cast<T*>(self.target_);
    (target->*self.LoadBytes<Method>())(std::forward<Args>(args)...);
  }

  static void CallLambda(const Callback& self, Args... args) { (*self.lambda_)(std::forward<Args>(args)...); }

  Invoker invoke_ = nullptr;  // Also tells the kinds (and the target types) apart.
  void* target_ = nullptr;
  Bytes bytes_{};
  std::shared_ptr<std::function<void(Args...)>> lambda_;  // The identity of a lambda.
};

/// A parameterless callback, the kind the car's pedal events carry.
using Action = Callback<>;

}  // namespace core
