/*
 * Checks the text form of a session recording from both sides: what is written must read back
 * equal, and malformed text must be refused with the line and field at fault. EveryKind builds one
 * recording with pointer, touch, key, scroll, focus and widget steps, which makes the round trip
 * first in memory and then through a file. Between the two, a table of bad inputs pins the limits
 * of the format.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/RecordingFile.h"
#include "app/SessionRecording.h"

namespace {

using platform::InputEvent;

// A press leaves holdFrames at 0; a hold needs 1 to 36000, or its line is refused when read back.
SessionStep WidgetAt(long long frame, SessionStep::Kind kind, std::string widget, int holdFrames = 0) {
  SessionStep step;
  step.frame = frame;
  step.kind = kind;
  step.widget = std::move(widget);
  step.holdFrames = holdFrames;
  return step;
}

/// Every kind of line, with floats that a decimal writer with too few digits would round.
SessionRecording EveryKind() {
  SessionRecording recording;
  // The largest unsigned 64-bit value. A reader that went through a double would lose its low
  // digits, as a double holds whole numbers exactly only up to 2^53.
  recording.seed = 18446744073709551615ULL;
  recording.ads = "flaky";
  // The smallest width and the largest height that are accepted: the table below has 63 and 8193
  // refused.
  recording.width = 64;
  recording.height = 8192;
  // Whole numbers and a float side by side, so the reader has to keep the two apart. The lowest
  // int is written as a subtraction because 2147483648 does not fit an int, and negating it would
  // give a wider type.
  recording.save = {{"coins", 5000}, {"CarPurchased1", 1}, {"music", -2147483647 - 1}, {"volume", 0.1f}};
  // Frames may repeat but not go back, so the steps stand in frame order.
  recording.steps = {
      SessionStep::Event(0, InputEvent::PointerDown({0.1f, 719.99994f}, 2)),
      SessionStep::Event(0, InputEvent::PointerMove({-1e6f, 1e6f})),
      SessionStep::Event(1, InputEvent::PointerUp({1.0f / 3.0f, 2}, 1)),
      SessionStep::Event(1, InputEvent::Touch(InputEvent::Type::TouchBegin, 9, {640.5f, 360})),
      SessionStep::Event(2, InputEvent::Touch(InputEvent::Type::TouchMove, 9, {1e-30f, 3.4e5f})),
      SessionStep::Event(2, InputEvent::Touch(InputEvent::Type::TouchEnd, 9, {641, 361})),
      SessionStep::Event(3, InputEvent::Touch(InputEvent::Type::TouchCancel, 4, {})),
      SessionStep::Event(3, InputEvent::KeyEvent(InputEvent::Type::KeyDown, platform::Key::UpArrow)),
      SessionStep::Event(3, InputEvent::KeyEvent(InputEvent::Type::KeyUp, platform::Key::F12)),
      SessionStep::Event(4, InputEvent::Scroll(-0.7f)),
      SessionStep::Event(4, InputEvent::FocusLost()),
      WidgetAt(5, SessionStep::Kind::Press, "SkipButton"),
      WidgetAt(5, SessionStep::Kind::Hold, "GasPedal", SessionRecording::kLongestHold),
  };
  // One past the last steps, which are at 5; an end at 5 would be refused.
  recording.endFrame = 6;
  return recording;
}

TEST(SessionRecording, ReadsBackWhatItWrites) {
  const SessionRecording written = EveryKind();
  const SessionRecordingLoad load = ParseSessionRecording(written.ToJsonLines());
  ASSERT_TRUE(load.recording) << load.error;
  EXPECT_EQ(*load.recording, written);
  // Writing the parsed recording again must give the same text, so a second save of a loaded
  // session changes nothing.
  EXPECT_EQ(load.recording->ToJsonLines(), written.ToJsonLines());
}

// The blank line in the middle is skipped, and the end may sit at frame 0 because no step comes
// before it.
TEST(SessionRecording, AHeaderAloneTakesTheDefaults) {
  const SessionRecordingLoad load = ParseSessionRecording("{\"session\":1}\n\n{\"frame\":0,\"end\":true}\n");
  ASSERT_TRUE(load.recording) << load.error;
  EXPECT_EQ(*load.recording, SessionRecording{});
}

// Each text breaks one rule. Where a case has a valid end line after the bad one, the error must
// still name the earlier line. Many cases sit just outside a limit, such as frame 1000001, finger
// 10 or a hold of 36001 frames; others have a wrong type, a missing field or lines out of order.
TEST(SessionRecording, RefusesLinesNamingTheLineAndField) {
  const std::string header = "{\"session\":1}\n";
  const std::string end = "{\"frame\":100,\"end\":true}\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "line 1: the session is empty"},
      {"{\"recording\":1}\n", "line 1: the first line must be the session header"},
      {"{\"session\":2}\n" + end, "line 1: 'session' must be 1 (this game reads session format 1)"},
      {"{\"session\":1,\"seed\":-1}\n" + end, "line 1: 'seed' must be a whole number from 0 to 18446744073709551615"},
      {"{\"session\":1,\"ads\":\"lots\"}\n" + end, "line 1: 'ads' must be one of"},
      {"{\"session\":1,\"screen\":[63,720]}\n" + end, "line 1: 'screen' must be [width, height]"},
      {"{\"session\":1,\"screen\":[1280,8193]}\n" + end, "line 1: 'screen' must be [width, height]"},
      {"{\"session\":1,\"screen\":[1280]}\n" + end, "line 1: 'screen' must be [width, height]"},
      {"{\"session\":1,\"save\":{\"coins\":2147483648}}\n" + end, "line 1: 'save' 'coins' must be a whole number"},
      {"{\"session\":1,\"save\":{\"coins\":1e300}}\n" + end, "line 1: 'save' 'coins' must be a whole number"},
      {"{\"session\":1,\"save\":{\"coins\":\"5\"}}\n" + end, "line 1: 'save' 'coins' must be a whole number"},
      {"{\"session\":1,\"save\":{\"" + std::string(65, 'k') + "\":1}}\n" + end, "line 1: 'save' key names"},
      {"{\"session\":1,\"save\":[1]}\n" + end, "line 1: 'save' must be an object"},
      {header + "[1]\n" + end, "line 2: not a JSON object"},
      {header + "{\"frame\":1,\"press\":\"A\"\n" + end, "line 2: not a JSON object"},
      {header + "{\"press\":\"PlayButton\"}\n" + end, "line 2: 'frame' is missing"},
      {header + "{\"frame\":-1,\"press\":\"A\"}\n" + end, "line 2: 'frame' must be a whole number from 0 to 1000000"},
      {header + "{\"frame\":1000001,\"end\":true}\n", "line 2: 'frame' must be a whole number from 0 to 1000000"},
      {header + "{\"frame\":5,\"press\":\"A\"}\n{\"frame\":4,\"press\":\"A\"}\n" + end,
       "line 3: 'frame' must not go back in time (frame 4)"},
      {header + "{\"frame\":1}\n" + end, "line 2: a line needs one of 'event', 'press', 'hold' or 'end'"},
      {header + "{\"frame\":1,\"press\":\"A\",\"hold\":\"A\",\"frames\":2}\n" + end,
       "line 2: a line needs one of 'event', 'press', 'hold' or 'end'"},
      {header + "{\"frame\":1,\"press\":\"\"}\n" + end, "line 2: 'press' must be a name of 1 to 64 bytes"},
      {header + "{\"frame\":1,\"press\":7}\n" + end, "line 2: 'press' must be a name of 1 to 64 bytes"},
      {header + "{\"frame\":1,\"hold\":\"GasPedal\"}\n" + end, "line 2: 'frames' is missing"},
      {header + "{\"frame\":1,\"hold\":\"GasPedal\",\"frames\":0}\n" + end,
       "line 2: 'frames' must be a whole number from 1 to 36000"},
      {header + "{\"frame\":1,\"hold\":\"GasPedal\",\"frames\":36001}\n" + end,
       "line 2: 'frames' must be a whole number from 1 to 36000"},
      {header + "{\"frame\":1,\"event\":\"tap\"}\n" + end, "line 2: 'event' must be one of pointer_down,"},
      {header + "{\"frame\":1,\"event\":\"touch_begin\",\"finger\":10,\"x\":1,\"y\":1}\n" + end,
       "line 2: 'finger' must be a whole number from 0 to 9"},
      {header + "{\"frame\":1,\"event\":\"touch_cancel\"}\n" + end, "line 2: 'finger' is missing"},
      {header + "{\"frame\":1,\"event\":\"pointer_down\",\"button\":3,\"x\":1,\"y\":1}\n" + end,
       "line 2: 'button' must be a whole number from 0 to 2"},
      {header + "{\"frame\":1,\"event\":\"pointer_move\",\"x\":1e7,\"y\":1}\n" + end,
       "line 2: 'x' must be a number from -1e6 to 1e6"},
      {header + "{\"frame\":1,\"event\":\"pointer_move\",\"x\":1,\"y\":\"2\"}\n" + end,
       "line 2: 'y' must be a number from -1e6 to 1e6"},
      {header + "{\"frame\":1,\"event\":\"pointer_move\",\"x\":1}\n" + end, "line 2: 'y' is missing"},
      {header + "{\"frame\":1,\"event\":\"key_down\",\"key\":\"Count\"}\n" + end, "line 2: 'key' must name a key"},
      {header + "{\"frame\":1,\"event\":\"key_up\",\"key\":\"w\"}\n" + end, "line 2: 'key' must name a key"},
      {header + "{\"frame\":1,\"event\":\"scroll\",\"value\":-1e300}\n" + end,
       "line 2: 'value' must be a number from -1e6 to 1e6"},
      {header + "{\"frame\":1,\"end\":false}\n", "line 2: 'end' must be true"},
      {header + end + "{\"frame\":101,\"press\":\"A\"}\n", "line 3: nothing may follow the end line"},
      {header + "{\"frame\":100,\"press\":\"A\"}\n" + end,
       "line 3: 'frame' of the end must come after the last step's"},
      {header + "{\"frame\":1,\"press\":\"A\"}\n", "line 2: the session has no end line (was it cut short?)"},
  };
  for (const auto& [text, error] : cases) {
    // Names the failing case in the output, since the same checks run for the whole table.
    SCOPED_TRACE(text);
    const SessionRecordingLoad load = ParseSessionRecording(text);
    EXPECT_FALSE(load.recording);
    EXPECT_EQ(load.error.substr(0, error.size()), error) << load.error;
  }
}

TEST(SessionRecording, ALineNestedDeepIsReadWithoutRunningOutOfStack) {
  // Deep nesting once overflowed the stack while the line was copied.
  constexpr std::size_t kDepth = 200'000;
  // The brackets are balanced, so the line is well-formed JSON with a very deep value under "x", a
  // field the end line does not need.
  const std::string text =
      "{\"session\":1}\n{\"frame\":1,\"x\":" + std::string(kDepth, '[') + std::string(kDepth, ']') + ",\"end\":true}\n";
  const SessionRecordingLoad load = ParseSessionRecording(text);
  // Either outcome passes, a recording or a refusal with a reason. The point is that the parser
  // returns at all, and does not fail without an error.
  EXPECT_TRUE(load.recording || !load.error.empty());
}

// A session header must fill session and leave recording empty, so a caller can tell the kinds
// apart by which one is set.
TEST(RecordingFile, ReadsEitherKindByItsHeader) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "session-file-test.jsonl";
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before Read opens it.
  std::ofstream(file) << EveryKind().ToJsonLines();
  const RecordingFile::Load session = RecordingFile::Read(file);
  ASSERT_TRUE(session.session) << session.error;
  EXPECT_FALSE(session.recording);
  EXPECT_EQ(*session.session, EveryKind());

  // Opening the stream again truncates the file, so none of the first session is left. The key
  // line itself is valid; the lack of an end line is what gets reported.
  std::ofstream(file) << "{\"session\":1}\n{\"frame\":1,\"event\":\"key_down\",\"key\":\"Q\"}\n";
  // Read puts the file's path in front of the parser's message, and here the whole text is
  // compared, not just its beginning.
  EXPECT_EQ(RecordingFile::Read(file).error,
            "recording " + file.string() + " line 2: the session has no end line (was it cut short?)");
  std::filesystem::remove(file);
}

}  // namespace
