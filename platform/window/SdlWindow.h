#pragma once

#include <memory>
#include <string>

#include "platform/render/gl/GlFramesInFlight.h"

struct SDL_Window;

namespace platform {

struct Screen;

/// How the game window is opened.
struct WindowOptions {
  std::string title = "Car Parking";
  int width = 1280;     ///< (window points; the drawable may hold more pixels on a high-DPI screen)
  int height = 720;     ///< (window points)
  bool vsync = true;    ///< wait for the display between frames
  bool hidden = false;  ///< no window on the desktop (tests, screenshots)
  /// A GLES 3.0 context in place of desktop GL 3.3 core (phones, some ARM boards).
  bool gles = false;
  /// Samples per pixel for smooth edges (multisampling); 0 for none. A driver that offers
  /// no multisampled surface gets a plain one.
  int samples = 4;
};

/// The SDL window with its GL context, current on the calling thread while it lives.
///
/// With SDL_VIDEODRIVER=offscreen it opens no window at all and draws into an off-screen
/// surface of the same size, which is how tests and screenshot runs work on a machine
/// without a display. Only one window at a time: SDL's video system is started by `Open`
/// and stopped when the window goes.
class SdlWindow {
 public:
  /// What `Open` gives: the window, or why there is none.
  struct OpenResult {
    std::unique_ptr<SdlWindow> window;
    std::string error;  ///< set when `window` is null
  };

  /// Starts SDL's video, opens the window, makes its GL context current and loads the GL
  /// functions. Fails (no window) when the machine has no usable GL.
  [[nodiscard]] static OpenResult Open(const WindowOptions& options);

  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  /// Size of the GL surface in pixels (the window's size times the display's scale).
  int drawableWidth() const;
  int drawableHeight() const;
  /// Writes the drawable size (and a DPI scaled by the pixel density) into the screen.
  void UpdateScreen(Screen& screen) const;
  /// What the window was asked since the last look.
  struct Requests {
    bool close = false;   ///< the window's close button (or the system) asks to quit
    bool escape = false;  ///< Escape was pressed
  };
  /// Fetches the system's events and answers the window's own ones. Key, mouse and touch
  /// events stay queued for an input source when `keepInputQueued` is set (it reads them
  /// itself), else they are dropped so the queue cannot fill up.
  Requests PollRequests(bool keepInputQueued);
  /// Shows the frame just drawn (waits for the display when vsync is on).
  void SwapBuffers();
  bool gles() const { return gles_; }
  /// Samples per pixel of the drawing surface: 0 when it is not multisampled.
  int samples() const { return samples_; }
  /// Follows the device's screen sleep setting: `DeviceServices::kNeverSleep` holds the
  /// desktop's screen saver and blanking off; anything else leaves them to the desktop's
  /// own setting (a desktop has no per-program timeout). Cheap to call every frame.
  void FollowSleepTimeout(int sleepTimeout);
  /// The screen saver is held off by the game.
  static bool screenKeptAwake();
  /// The SDL video driver in use ("x11", "wayland", "offscreen", ...).
  std::string driverName() const;
  SDL_Window* sdlWindow() const { return window_; }

 private:
  SdlWindow() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool gles_ = false;
  int samples_ = 0;
  GlFramesInFlight framesInFlight_;
  bool firstFrameDrawn_ = false;
};

}  // namespace platform
