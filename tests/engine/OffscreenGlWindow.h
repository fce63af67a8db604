#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/window/SdlWindow.h"

namespace platform {

/// The hidden off-screen window a drawing test suite shares, opened once for the suite.
/// On a machine without a GL context it stays closed and says why, and the tests skip.
class OffscreenGlWindow {
 public:
  void Open(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    auto opened = SdlWindow::Open(options);
    window_ = std::move(opened.window);
    skipReason_ = window_ ? "" : "no GL context on this machine: " + opened.error;
  }
  void Close() { window_.reset(); }

  explicit operator bool() const { return window_ != nullptr; }
  SdlWindow* operator->() const { return window_.get(); }
  const std::string& skipReason() const { return skipReason_; }

 private:
  std::unique_ptr<SdlWindow> window_;
  std::string skipReason_;
};

}  // namespace platform
