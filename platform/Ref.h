#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "core/Assert.h"

namespace platform {

/// A handle to a scene object, a transform or a component that knows whether its target
/// still exists. An empty or stale handle reads as null.
///
/// `T` must offer `LifeToken()` (every `Object` does; a `Transform` lends its object's).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = target->LifeToken();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  /// The target, or null when there is none or it has been removed.
  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* target = get();
    PARKING_ASSERT(target, "an empty Ref, or one to a removed object, was dereferenced; check it first");
    return target;
  }
  T& operator*() const { return *operator->(); }

  /// Same target (two stale handles to the same removed object still compare equal).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return ptr_ == other.ptr_;
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace platform
