#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One thing the player did: a pedal or the gear button, declining the revive offer or asking
/// for its video, or a new
/// value of a virtual axis, with the frame and the physics step it happened in.
struct RecordedInput {
  enum class Kind { GasDown, GasUp, BrakeDown, BrakeUp, Gear, DeclineRevive, Revive, Axis };
  long long frame = 0;
  long long step = 0;
  Kind kind = Kind::Axis;
  std::string axis;  ///< for `Axis`: "Vertical" or "Horizontal"
  float value = 0;   ///< for `Axis`

  friend bool operator==(const RecordedInput&, const RecordedInput&) = default;
};

/// A played level as the player's input, enough to play it again exactly.
///
/// On disk it is JSON lines: a header `{"recording":1,"level":K,"car":C,"seed":S,"ads":"fill"}`, one line
/// per input (`{"frame":F,"step":N,"input":"gas_down"}` ... `{"frame":F,"step":N,"axis":
/// "Vertical","value":0.5}`), and a last line `{"frame":F,"end":true}`. Frames count from
/// the start of the run, which always begins by loading the play scene.
struct InputRecording {
  /// A replay stops at this frame whatever its end line says (frames): three minutes of
  /// play, as long as a level session runs, headless or drawn.
  static constexpr long long kLongestReplayFrames = 60 * 180;
  /// Header values past these are refused: no real run has them, and they must fit an int.
  static constexpr long long kHighestLevel = 1'000'000;
  static constexpr long long kHighestCar = 1'000;
  /// Axis values past this are refused: far beyond any control's -1 to 1, and every value
  /// stays a finite float that writes back as itself.
  static constexpr double kLargestAxisValue = 1e6;

  int level = 0;
  int car = 0;
  std::uint64_t seed = 0;
  /// The ad network's mode in the run ("fill" unless the header says otherwise).
  std::string ads = "fill";
  std::vector<RecordedInput> inputs;
  long long endFrame = 0;

  std::string ToJsonLines() const;
  /// The frames a replay of this recording runs: its end frame, at most kLongestReplayFrames.
  long long PlaybackFrames() const;
};

/// A parsed recording, or why it was refused ("line 3: 'frame' must be a whole number").
struct [[nodiscard]] InputRecordingLoad {
  std::optional<InputRecording> recording;
  std::string error;
};

InputRecordingLoad ParseInputRecording(std::string_view text);
std::string_view InputKindName(RecordedInput::Kind kind);
