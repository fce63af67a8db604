/*
 * Turns SDL events into InputEvents measured in pixels from the bottom-left and collects them in
 * queued_ until Poll hands them over. Events enter through Handle, called either from outside or
 * by Poll itself once PumpEvents has been called. fingers_ remembers which touches are down so
 * that their small ids stay stable, and losing focus clears it. Tilt comes from a sensor if the
 * constructor opened one, otherwise from the two tilt keys.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Log.h"

namespace platform {
namespace {

// Each range is mapped by offset, which works while both enums list those keys in the same
// unbroken order: SDL_SCANCODE_C lies 2 past A and gives Key::A + 2, Key::C. Unlisted keys give
// Key::None, which KeyEvent drops.
Key KeyOf(SDL_Scancode code) {
  // Scancodes name key positions, which is what `Key` means too (WASD on any layout).
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  // SDL numbers the digit row 1..9, 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  }
  switch (code) {
    // SDL places 0 after 9 while Key places it before 1, so the offset used for 1 to 9 can't cover
    // it.
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return Key::None;
  }
}

int ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;  // side buttons: the game has no use for them
  }
}

}  // namespace

SdlInputSource::SdlInputSource(SDL_Window* window) : window_(window) {
  // On failure sensor_ stays null, which leaves the tilt keys in charge, and sensorSubsystem_
  // stays false so the destructor doesn't quit what never started.
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  sensorSubsystem_ = true;
  // Stops at the first accelerometer that opens; one that fails to open leaves sensor_ null and
  // the search goes on.
  for (int i = 0; i < SDL_NumSensors() && !sensor_; ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor_ = SDL_SensorOpen(i);
  }
  if (sensor_) Log::Info(std::string("[Input] reading tilt from ") + SDL_SensorGetName(sensor_));
}

SdlInputSource::~SdlInputSource() {
  // The sensor has to be closed while its subsystem is still running.
  if (sensor_) SDL_SensorClose(sensor_);
  if (sensorSubsystem_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void SdlInputSource::PumpEvents(std::function<void(const SDL_Event&)> onOtherEvent) {
  // Kept apart from the callback, so Poll pumps even when the callback is empty; events Handle
  // declines are then dropped.
  pumps_ = true;
  onOtherEvent_ = std::move(onOtherEvent);
}

void SdlInputSource::SetWindowSize(int width, int height) {
  width_ = width;
  height_ = height;
}

SdlInputSource::Sizes SdlInputSource::WindowSizes() const {
  if (!window_) {
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    return {w, h, w, h};
  }
  int pointW = 0, pointH = 0, pixelW = 0, pixelH = 0;
  SDL_GetWindowSize(window_, &pointW, &pointH);
  SDL_GetWindowSizeInPixels(window_, &pixelW, &pixelH);
  return {static_cast<float>(pointW), static_cast<float>(pointH), static_cast<float>(pixelW),
          static_cast<float>(pixelH)};
}

bool SdlInputSource::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      const Sizes s = WindowSizes();
      // At 800 points and 1600 pixels wide the scale is 2. In a window 1200 pixels high, y = 10
      // becomes 1200 - 1 - 20 = 1179, and the top row, y = 0, becomes 1199. A zero width gives a
      // scale of 1 instead of a division by zero.
      const float scale = s.pointWidth > 0 ? s.pixelWidth / s.pointWidth : 1.0f;
      queued_.push_back(InputEvent::PointerMove({static_cast<float>(event.motion.x) * scale,
                                                 s.pixelHeight - 1 - static_cast<float>(event.motion.y) * scale}));
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
      MouseButton(event, true);
      return true;
    case SDL_MOUSEBUTTONUP:
      MouseButton(event, false);
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // A flipped wheel reports its amounts with the opposite sign, so negating them keeps
      // positive meaning away from the player. preciseY keeps fractions of a notch.
      const float notches =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
      if (notches != 0.0f) queued_.push_back(InputEvent::Scroll(notches));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TouchEvent(event);
      return true;
    case SDL_KEYDOWN:
      KeyEvent(event, true);
      return true;
    case SDL_KEYUP:
      KeyEvent(event, false);
      return true;
    case SDL_SENSORUPDATE:
      return true;  // read at each poll instead
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) LoseFocus();
      return false;
    default:
      return false;
  }
}

void SdlInputSource::MouseButton(const SDL_Event& event, bool down) {
  if (event.button.which == SDL_TOUCH_MOUSEID) return;
  const int button = ButtonOf(event.button.button);
  if (button < 0) return;
  const Sizes s = WindowSizes();
  const float scale = s.pointWidth > 0 ? s.pixelWidth / s.pointWidth : 1.0f;
  const core::Vector2 at{static_cast<float>(event.button.x) * scale,
                         s.pixelHeight - 1 - static_cast<float>(event.button.y) * scale};
  queued_.push_back(down ? InputEvent::PointerDown(at, button) : InputEvent::PointerUp(at, button));
}

void SdlInputSource::TouchEvent(const SDL_Event& event) {
  const SDL_TouchFingerEvent& touch = event.tfinger;
  if (touch.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse already counts as the pointer
  const Sizes s = WindowSizes();
  // SDL's y runs from 0 at the top to 1 at the bottom: 0.25 in a window 1000 pixels high becomes
  // 750.
  const core::Vector2 at{touch.x * s.pixelWidth, (1.0f - touch.y) * s.pixelHeight};
  auto known = std::find_if(fingers_.begin(), fingers_.end(), [&touch](const Finger& f) {
    return f.touch == touch.touchId && f.finger == touch.fingerId;
  });
  if (event.type == SDL_FINGERDOWN) {
    if (known != fingers_.end()) return;  // a second down without an up: keep the first
    // With ids 0 and 2 in use the new finger gets 1.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({touch.touchId, touch.fingerId, id});
    queued_.push_back(InputEvent::Touch(InputEvent::Type::TouchBegin, id, at));
    return;
  }
  if (known == fingers_.end()) return;  // went down before the window had focus
  // Copied out because the erase below invalidates known.
  const int id = known->id;
  if (event.type == SDL_FINGERMOTION) {
    queued_.push_back(InputEvent::Touch(InputEvent::Type::TouchMove, id, at));
  } else {
    fingers_.erase(known);
    queued_.push_back(InputEvent::Touch(InputEvent::Type::TouchEnd, id, at));
  }
}

void SdlInputSource::KeyEvent(const SDL_Event& event, bool down) {
  if (event.key.repeat != 0) return;
  const Key key = KeyOf(event.key.keysym.scancode);
  if (key == Key::None) return;
  queued_.push_back(InputEvent::KeyEvent(down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, key));
  // A tilt key has already been queued as an ordinary key; it moves the tilt as well only when
  // there is no sensor.
  if (sensor_ || (key != kTiltLeftKey && key != kTiltRightKey)) return;
  (key == kTiltLeftKey ? tiltLeft_ : tiltRight_) = down;
  QueueTilt();
}

void SdlInputSource::LoseFocus() {
  queued_.push_back(InputEvent::FocusLost());
  // Input lets go of every finger and key; so do we, or they would be stuck here.
  fingers_.clear();
  // Levels the simulated phone only if a tilt key was held, since the key-up may go to another
  // window.
  if (tiltLeft_ || tiltRight_) {
    tiltLeft_ = tiltRight_ = false;
    QueueTilt();
  }
}

void SdlInputSource::QueueTilt() {
  // Both keys together cancel to 0. With right alone x = 0.57 and z = -sqrt(1 - 0.3249), about
  // -0.82, so the vector's length stays 1.
  const float x = (tiltRight_ ? kSimulatedTilt : 0.0f) - (tiltLeft_ ? kSimulatedTilt : 0.0f);
  // Gravity leans over with the phone; it still pulls at 1 g in all.
  queued_.push_back(InputEvent::Accelerometer({x, 0.0f, -std::sqrt(1.0f - x * x)}));
  // Tells Poll that a tilt is already queued; a flat reading added after it would override the
  // lean.
  tiltSent_ = true;
}

void SdlInputSource::Poll(InputEvents& out) {
  if (pumps_) {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
      if (!Handle(event) && onOtherEvent_) onOtherEvent_(event);
    }
  }
  // The simulated phone starts out lying flat, face up.
  if (!sensor_ && !tiltSent_) QueueTilt();
  out.insert(out.end(), std::make_move_iterator(queued_.begin()), std::make_move_iterator(queued_.end()));
  queued_.clear();
  if (sensor_) {
    SDL_SensorUpdate();
    float data[3] = {0, 0, 0};
    // A failed read appends nothing rather than a false zero.
    if (SDL_SensorGetData(sensor_, data, 3) == 0) {
      // SDL gives m/s^2 pointing away from the ground (face up reads +z); the game's tilt is
      // in g with face up at z = -1, as phones report it to games.
      out.push_back(InputEvent::Accelerometer(
          {-data[0] / SDL_STANDARD_GRAVITY, -data[1] / SDL_STANDARD_GRAVITY, -data[2] / SDL_STANDARD_GRAVITY}));
    }
  }
}

bool SdlInputSource::touchSupported() const { return SDL_GetNumTouchDevices() > 0; }

}  // namespace platform
