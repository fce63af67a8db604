/*
 * Turns a source's raw events into input state that stays fixed for a frame. BeginFrame clears the
 * last frame's edges and deltas, applies waiting events before newly polled ones, and then settles
 * touch phases. An event that would change a finger, button or key a second time in one frame is
 * refused by Apply and carried over, so a tap that starts and ends between two frames still shows
 * as a press and then a release. The first finger down also drives the pointer and button 0.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "core/Assert.h"
#include "platform/input/InputSource.h"

namespace platform {

Input::Input() = default;
// Defined where InputSource.h is included, because destroying a std::unique_ptr needs the complete
// type.
Input::~Input() = default;

// Replaces the source alone: held keys, touches and carried events stay until later events change
// them. Null is accepted, and then nothing is polled.
void Input::SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }

bool Input::touchSupported() const { return source_ && source_->touchSupported(); }
bool Input::mousePresent() const { return source_ && source_->mousePresent(); }

// An index is good for this frame only, as finished touches are erased and the rest move down;
// follow a finger by its fingerId.
const Touch& Input::GetTouch(int index) const {
  PARKING_ASSERT(index >= 0 && index < touchCount(),
                 "GetTouch was asked for a touch index outside 0 to touchCount() - 1");
  return touches_[static_cast<std::size_t>(index)].touch;
}

const Touch* Input::FindTouchById(int fingerId) const {
  for (const TrackedTouch& t : touches_) {
    if (t.touch.fingerId == fingerId) return &t.touch;
  }
  return nullptr;
}

bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtonCount && buttonHeld_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtonCount && buttonDown_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtonCount && buttonUp_[static_cast<std::size_t>(button)];
}

void Input::BeginFrame(const Screen& screen) {
  StartFrame(screen);
  events_.clear();
  // The swap also leaves carried_ empty, ready to collect what this frame refuses.
  events_.swap(carried_);  // what waited from the last frame goes first
  if (source_) source_->Poll(events_);
  for (const InputEvent& event : events_) {
    // A change mark lasts until the next StartFrame, so once one event for a key or finger waits,
    // its later ones wait behind it in order.
    if (!Apply(event)) carried_.push_back(event);
  }
  FinishTouches();
}

void Input::StartFrame(const Screen& screen) {
  screenWidth_ = screen.width;
  screenHeight_ = screen.height;
  // Finished touches are dropped here rather than when they end, so callers see the Ended or
  // Canceled phase for one whole frame.
  std::erase_if(touches_, [](const TrackedTouch& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (TrackedTouch& t : touches_) {
    // Where the finger stood before this frame's events; FinishTouches measures the delta from it.
    t.frameStart = t.touch.position;
    t.changed = false;
  }
  pointerDelta_ = {};
  pointerChanged_ = false;
  buttonDown_.fill(false);
  buttonUp_.fill(false);
  scroll_ = 0;
  keyDown_.reset();
  keyUp_.reset();
  keyChanged_.reset();
}

// Returns false only when the event must wait for the next frame. Events that are ignored return
// true, or they would be carried forever.
bool Input::Apply(const InputEvent& event) {
  using Type = InputEvent::Type;
  switch (event.type) {
    case Type::TouchBegin:
    case Type::TouchMove:
    case Type::TouchEnd:
    case Type::TouchCancel:
      return ApplyTouch(event);
    case Type::PointerDown:
    case Type::PointerUp:
    case Type::PointerMove:
      return ApplyPointer(event);
    case Type::KeyDown:
    case Type::KeyUp:
      return ApplyKey(event);
    case Type::Scroll:
      scroll_ += event.value;
      return true;
    case Type::Axis: {
      auto found = std::find_if(sourceAxes_.begin(), sourceAxes_.end(),
                                [&](const auto& axis) { return axis.first == event.axis; });
      if (found != sourceAxes_.end()) {
        // An axis keeps its last value across frames, unlike scroll, which adds up within a frame
        // and restarts at 0.
        found->second = event.value;
      } else {
        sourceAxes_.emplace_back(event.axis, event.value);
      }
      return true;
    }
    case Type::Accelerometer:
      acceleration_ = event.acceleration;
      return true;
    case Type::FocusLost:
      ReleaseEverything();
      return true;
  }
  return true;
}

bool Input::ApplyTouch(const InputEvent& event) {
  using Type = InputEvent::Type;
  TrackedTouch* touch = FindTouch(event.finger);
  // A finger that already began or ended this frame keeps its phase; the rest waits.
  if (touch && touch->changed) return false;
  const core::Vector2 at = Clamp(event.position);
  const bool primary = touch && event.finger == primaryFinger_;

  switch (event.type) {
    case Type::TouchBegin:
      if (touch) {
        // A second "down" for a finger we think is down: the device lost an "up". Treat it
        // as movement rather than inventing a second finger with the same id.
        touch->touch.position = at;
        if (primary) MovePointer(at);
        return true;
      }
      touches_.push_back({Touch{event.finger, at, {}, TouchPhase::Began}, at, true});
      // Only a new finger can become primary. When the primary one lifts, fingers already down do
      // not inherit the pointer.
      if (primaryFinger_ == kNoFinger) {
        primaryFinger_ = event.finger;
        pointer_ = at;  // the pointer jumps to the finger: no movement to report
        SetButton(0, true);
      }
      return true;
    case Type::TouchMove:
      if (!touch) return true;  // a finger we never saw go down
      touch->touch.position = at;
      if (primary) MovePointer(at);
      return true;
    case Type::TouchEnd:
    case Type::TouchCancel:
      if (!touch) return true;
      // A cancel leaves the touch at its last known position and does not move the pointer.
      if (event.type == Type::TouchEnd) touch->touch.position = at;
      touch->touch.phase = event.type == Type::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      touch->changed = true;
      if (primary) {
        if (event.type == Type::TouchEnd) MovePointer(at);
        SetButton(0, false);
        primaryFinger_ = kNoFinger;
      }
      return true;
    default:
      return true;
  }
}

bool Input::ApplyPointer(const InputEvent& event) {
  // After a button change even moves wait, so the pointer stays at the click for that frame: a
  // press at x 10 followed by a move to x 50 reads 10 now and 50 in the next frame.
  if (pointerChanged_) return false;
  MovePointer(Clamp(event.position));
  if (event.type == InputEvent::Type::PointerMove) return true;
  if (event.button < 0 || event.button >= kMouseButtonCount) return true;  // extra mouse buttons
  const bool down = event.type == InputEvent::Type::PointerDown;
  if (buttonHeld_[static_cast<std::size_t>(event.button)] == down) return true;  // no change
  SetButton(event.button, down);
  pointerChanged_ = true;
  return true;
}

// Down, up, down in one batch takes three frames: the first applies the down and carries the rest,
// the second applies the up, the third the last down.
bool Input::ApplyKey(const InputEvent& event) {
  // Keeps the index within the key bitsets.
  if (event.key == Key::None || event.key >= Key::Count) return true;
  const std::size_t key = Index(event.key);
  if (keyChanged_.test(key)) return false;
  const bool down = event.type == InputEvent::Type::KeyDown;
  if (keyHeld_.test(key) == down) return true;  // a repeat, or an "up" we already had
  keyHeld_.set(key, down);
  (down ? keyDown_ : keyUp_).set(key);
  keyChanged_.set(key);
  return true;
}

void Input::ReleaseEverything() {
  // The window lost focus: whatever was held would otherwise stay held forever.
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    if (keyHeld_.test(key)) {
      keyHeld_.reset(key);
      keyUp_.set(key);
      // Marked as changed so that a later event for this key waits a frame instead of mixing with
      // the release.
      keyChanged_.set(key);
    }
  }
  for (int button = 0; button < kMouseButtonCount; ++button) SetButton(button, false);
  for (TrackedTouch& t : touches_) {
    // A touch that already ended keeps its phase, so a finished tap is not turned into a cancel.
    if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled) continue;
    t.touch.phase = TouchPhase::Canceled;
    t.changed = true;
  }
  primaryFinger_ = kNoFinger;
}

// Runs after all events so that several moves become one delta: from x 10 through 20 to 13 gives 3
// and Moved, while a return to 10 gives Stationary. Touches that ended keep their phase but still
// get a delta.
void Input::FinishTouches() {
  for (TrackedTouch& t : touches_) {
    if (t.touch.phase == TouchPhase::Began && t.changed) {
      t.touch.deltaPosition = {};
      continue;
    }
    t.touch.deltaPosition = t.touch.position - t.frameStart;
    if (!t.changed)
      t.touch.phase = t.touch.deltaPosition == core::Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
  }
}

Input::TrackedTouch* Input::FindTouch(int finger) {
  for (TrackedTouch& t : touches_) {
    if (t.touch.fingerId == finger) return &t;
  }
  return nullptr;
}

core::Vector2 Input::Clamp(core::Vector2 position) const {
  // Without a screen size there is nothing to clamp to, and the position passes through.
  if (screenWidth_ <= 0 || screenHeight_ <= 0) return position;
  return {std::clamp(position.x, 0.0f, static_cast<float>(screenWidth_)),
          std::clamp(position.y, 0.0f, static_cast<float>(screenHeight_))};
}

// Deltas add up, so several moves in one frame report their total. A finger landing sets pointer_
// directly to stay out of this sum.
void Input::MovePointer(core::Vector2 to) {
  pointerDelta_ += to - pointer_;
  pointer_ = to;
}

// Records an edge only on a real change, so releasing a button that is up reports nothing. The
// index is not checked here; callers pass one in range.
void Input::SetButton(int button, bool held) {
  const auto index = static_cast<std::size_t>(button);
  if (buttonHeld_[index] == held) return;
  buttonHeld_[index] = held;
  (held ? buttonDown_ : buttonUp_)[index] = true;
}

// Two keys for the same direction count once, and opposite directions cancel to 0.
float Input::KeyAxis(Key positive, Key positiveAlt, Key negative, Key negativeAlt) const {
  const bool plus = GetKey(positive) || GetKey(positiveAlt);
  const bool minus = GetKey(negative) || GetKey(negativeAlt);
  return static_cast<float>(plus) - static_cast<float>(minus);
}

float Input::SourceAxis(std::string_view name) const {
  for (const auto& [axis, value] : sourceAxes_) {
    if (axis == name) return value;
  }
  return 0;
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return pointerDelta_.x * kPointerAxisPerPixel;
  if (name == "Mouse Y") return pointerDelta_.y * kPointerAxisPerPixel;
  if (name == "Mouse ScrollWheel") return scroll_ * kScrollAxisPerNotch;
  float keys = 0;
  if (name == "Horizontal") {
    keys = KeyAxis(Key::RightArrow, Key::D, Key::LeftArrow, Key::A);
  } else if (name == "Vertical") {
    keys = KeyAxis(Key::UpArrow, Key::W, Key::DownArrow, Key::S);
  }
  // Keys win over the source's axis only when they give a direction. With A and D both held the
  // keys cancel, and a source value of 0.5 for "Horizontal" is returned. An axis the source has
  // not reported reads 0.
  return keys != 0 ? keys : SourceAxis(name);
}

}  // namespace platform
