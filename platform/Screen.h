#pragma once

namespace platform {

/// The drawable surface in pixels, with the area not covered by notches or system bars.
struct Screen {
  int width = 1280;
  int height = 720;
  float dpi = 96;
  // Safe area, in pixels from the bottom-left corner.
  int safeX = 0;
  int safeY = 0;
  int safeWidth = 1280;
  int safeHeight = 720;

  void Resize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    safeX = 0;
    safeY = 0;
    safeWidth = newWidth;
    safeHeight = newHeight;
  }
};

}  // namespace platform
