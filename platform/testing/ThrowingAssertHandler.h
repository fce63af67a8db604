#pragma once

#include "core/Assert.h"

namespace platform {

/// While one is alive, a failed PARKING_ASSERT throws std::logic_error holding the check's
/// message instead of ending the program, so a test can see that a refused call is refused.
/// The handler it replaced comes back when it goes.
class ThrowingAssertHandler {
 public:
  ThrowingAssertHandler();
  ThrowingAssertHandler(const ThrowingAssertHandler&) = delete;
  ThrowingAssertHandler& operator=(const ThrowingAssertHandler&) = delete;
  ~ThrowingAssertHandler();

 private:
  core::AssertHandler previous_;
};

}  // namespace platform
