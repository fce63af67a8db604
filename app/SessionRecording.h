#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/CommandLine.h"
#include "platform/input/InputEvent.h"

/// One thing done in a session: a raw input event, or a press or hold on a named widget
/// made the way a finger would (at the widget's middle, only if a finger could reach it).
struct SessionStep {
  enum class Kind { Event, Press, Hold };
  long long frame = 0;  ///< queued before this frame runs; frame 0 is the boot scene's first
  Kind kind = Kind::Event;
  platform::InputEvent event;  ///< Event: pointer, touch, key, scroll or focus lost
  std::string widget;          ///< Press and Hold: the widget's object name
  int holdFrames = 0;          ///< Hold: frames between the finger going down and up (>= 1)

  static SessionStep Event(long long frame, platform::InputEvent event) {
    SessionStep step;
    step.frame = frame;
    step.event = std::move(event);
    return step;
  }

  friend bool operator==(const SessionStep&, const SessionStep&) = default;
};

/// A whole run of the game from its boot scene, as JSON lines:
/// {"session":1,"seed":S,"ads":"flaky","screen":[1280,720]}       header (optional "save":{"coins":5000,"music":0.5}:
/// keys set before boot)
/// {"frame":F,"event":"touch_begin","finger":0,"x":640.5,"y":360}  (pointer_down/up/move + "button",
/// touch_begin/move/end/cancel + "finger", key_down/up + "key", scroll + "value", focus_lost)
/// {"frame":F,"press":"SkipButton"}
/// {"frame":F,"hold":"GasPedal","frames":120}
/// {"frame":F,"end":true}
struct SessionRecording {
  /// Bounds of what a file may say: far past any real session, small enough to stay sane.
  static constexpr long long kLongestHold = 36'000;  ///< frames: ten minutes
  static constexpr int kLargestScreen = 8192;        ///< pixels, either side
  static constexpr int kSmallestScreen = 64;
  static constexpr int kHighestFinger = 9;
  static constexpr double kFarthestPoint = 1e6;  ///< pixels off the screen either way; scroll notches too
  static constexpr std::size_t kMostSaveKeys = 64;
  static constexpr std::size_t kLongestName = 64;  ///< bytes of a saved key's or a widget's name
  /// A monkey's frames before its last tour: no more than --monkey plays.
  static constexpr long long kMostMonkeyFrames = CommandLine::kMostMonkeyFrames;

  std::uint64_t seed = 0x5eed5eedULL;  ///< the engine's random seed; the ads' seed too
  std::string ads = "fill";
  int width = 1280, height = 720;
  /// Keys written to the store before boot, whole numbers and floats as the store holds them.
  std::map<std::string, std::variant<std::int32_t, float>> save;
  std::vector<SessionStep> steps;  ///< in frame order
  long long endFrame = 0;
  /// A monkey's run: the frames it played before its last tour ("monkey":N in the header), so
  /// a replay can follow its tours as the run's checks did. 0 for any other session.
  long long monkeyFrames = 0;

  std::string ToJsonLines() const;
  /// The lines of ToJsonLines one at a time, for a file written as the session goes.
  std::string HeaderLine() const;
  static std::string StepLine(const SessionStep& step);
  static std::string EndLine(long long frame);

  friend bool operator==(const SessionRecording&, const SessionRecording&) = default;
};

/// A parsed session, or why it was refused ("line 3: 'finger' must be a whole number from 0 to 9").
struct [[nodiscard]] SessionRecordingLoad {
  std::optional<SessionRecording> recording;
  std::string error;
};

SessionRecordingLoad ParseSessionRecording(std::string_view text);
