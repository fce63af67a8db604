#pragma once

#include "platform/input/InputEvent.h"

namespace platform {

/// A device backend: the desktop window's events, a phone's, a replay or a test script.
///
/// The engine polls it once per frame; it appends whatever happened since the last poll.
/// `Input` turns those raw events into the frame's state, so a backend stays a thin
/// translation of its library's events.
class InputSource {
 public:
  InputSource() = default;
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;
  virtual ~InputSource();

  /// Appends the events since the last poll, oldest first.
  virtual void Poll(InputEvents& out) = 0;
  /// The device has a touch screen.
  virtual bool touchSupported() const { return false; }
  /// The device has a mouse (or another pointer that hovers).
  virtual bool mousePresent() const { return true; }
};

}  // namespace platform
