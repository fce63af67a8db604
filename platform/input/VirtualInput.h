#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

/// The virtual input layer: named axes and buttons that on-screen controls write (the
/// steering wheel writes "Horizontal", the pedals "Vertical") and the car reads.
///
/// Every control that drives the car, whatever the device, ends up here, so the car never
/// needs to know whether a finger, a key or an autopilot steered it. Values are stored as
/// written (tilt may leave -1..1). Reads never allocate; the first write of a name does.
///
/// Frames: `BeginFrame` runs in phase 1 (the event system calls it before it hands out
/// pointer events), so a button set anywhere in a frame reads as "down" from then until
/// the end of that frame.
class VirtualInput {
 public:
  VirtualInput() = default;

  void SetAxis(std::string_view name, float value);
  /// The axis value; 0 when it was never set (or was reset).
  float GetAxis(std::string_view name) const;
  bool HasAxis(std::string_view name) const;
  /// Forgets the axis: it reads 0 and `HasAxis` is false again.
  void ResetAxis(std::string_view name);

  void SetButton(std::string_view name, bool pressed);
  bool GetButton(std::string_view name) const;
  /// Went from released to pressed during this frame.
  bool GetButtonDown(std::string_view name) const;
  /// Went from pressed to released during this frame.
  bool GetButtonUp(std::string_view name) const;

  /// Forgets every axis and button (a control that vanishes with its scene leaves nothing behind).
  void Clear();
  /// Starts a new frame for the down/up edges of buttons.
  void BeginFrame() { ++frame_; }

 private:
  struct Button {
    bool held = false;
    std::uint64_t downFrame = 0;
    std::uint64_t upFrame = 0;
  };
  const Button* FindButton(std::string_view name) const;

  // std::less<> lets a string_view find a std::string key without making a copy.
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, Button, std::less<>> buttons_;
  std::uint64_t frame_ = 1;  // edges recorded at frame 0 never match
};

}  // namespace platform
