#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/InputSource.h"
#include "platform/input/Key.h"

union SDL_Event;
struct SDL_Window;
struct _SDL_Sensor;

namespace platform {

/// The desktop window's input, from SDL: the mouse as the primary pointer, touch screens
/// finger by finger, the wheel, the keys, focus loss and the accelerometer.
///
/// Who reads SDL's queue is the window's choice: either the window's loop hands every event
/// to `Handle` (and the source only translates), or `PumpEvents` makes `Poll` empty SDL's
/// queue itself and pass on what is not input. It needs SDL's event subsystem (the window
/// starts it with video); it starts only the sensor subsystem itself, to find an
/// accelerometer.
///
/// SDL reports the mouse in window points from the top-left and fingers from 0 to 1; both
/// come out as pixels from the bottom-left. Key repeats are left out, and so are the mouse
/// events SDL makes up from touches (the fingers already count) and the touches it makes up
/// from the mouse. SDL's finger ids become small numbers, the lowest free one for each new
/// finger, as phones number touches.
///
/// Without an accelerometer (every desktop) the tilt keys lean a simulated phone lying face
/// up: holding Q tips it left, E right, so tilt steering can be played with a keyboard.
class SdlInputSource final : public InputSource {
 public:
  /// `window` gives the sizes that turn SDL's positions into pixels; without one (tests)
  /// the size given to `SetWindowSize` is used, points being pixels.
  explicit SdlInputSource(SDL_Window* window = nullptr);
  ~SdlInputSource() override;

  /// Translates one event for the next poll. Returns false for events that are not only
  /// input (window events, quit, everything else), which the window should look at too.
  bool Handle(const SDL_Event& event);
  /// From now on `Poll` reads SDL's queue itself; events `Handle` returns false for go to
  /// `onOtherEvent`.
  void PumpEvents(std::function<void(const SDL_Event&)> onOtherEvent);
  /// The window's size when there is no window (pixels).
  void SetWindowSize(int width, int height);

  void Poll(InputEvents& out) override;
  bool touchSupported() const override;
  bool mousePresent() const override { return true; }
  /// A real accelerometer was found; the tilt keys do nothing then.
  bool hasAccelerometer() const { return sensor_ != nullptr; }

  static constexpr Key kTiltLeftKey = Key::Q;
  static constexpr Key kTiltRightKey = Key::E;
  /// Sideways pull with a tilt key held: about 35 degrees of lean (g).
  static constexpr float kSimulatedTilt = 0.57f;

 private:
  struct Sizes {
    float pointWidth, pointHeight, pixelWidth, pixelHeight;
  };
  struct Finger {
    std::int64_t touch, finger;  // SDL's ids
    int id;                      // ours
  };

  Sizes WindowSizes() const;
  void MouseButton(const SDL_Event& event, bool down);
  void TouchEvent(const SDL_Event& event);
  void KeyEvent(const SDL_Event& event, bool down);
  void LoseFocus();
  void QueueTilt();

  SDL_Window* window_;
  int width_ = 0;
  int height_ = 0;
  InputEvents queued_;
  std::vector<Finger> fingers_;
  std::function<void(const SDL_Event&)> onOtherEvent_;
  bool pumps_ = false;
  _SDL_Sensor* sensor_ = nullptr;
  bool sensorSubsystem_ = false;
  bool tiltLeft_ = false;
  bool tiltRight_ = false;
  bool tiltSent_ = false;
};

}  // namespace platform
