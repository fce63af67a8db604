#pragma once

#include <memory>

namespace platform {

/// Base of everything a handle can point at: scene objects and components.
///
/// Each object owns a life token; handles keep a weak reference to it, so they can tell
/// when the object has been removed instead of dangling.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<const void> LifeToken() const { return life_; }

 protected:
  /// Called when the object is really removed (not when removal is requested).
  void Expire() { life_.reset(); }

 private:
  std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

}  // namespace platform
