/*
 * Checks a recording writer by what its file holds on disk. One test appends steps and parses the
 * file back while the writer still has it open; the other gives a path that cannot be opened and
 * reads the reason from error().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SessionRecordingFile.h"

namespace {

SessionStep Key(long long frame, platform::Key key) {
  return SessionStep::Event(frame, platform::InputEvent::KeyEvent(platform::InputEvent::Type::KeyDown, key));
}

SessionRecording OnDisk(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  SessionRecordingLoad load = ParseSessionRecording(text.str());
  EXPECT_TRUE(load.recording) << load.error << "\n" << text.str();
  return load.recording.value_or(SessionRecording{});
}

// Read while the writer is still open, as after a crash: a whole recording every time.
TEST(SessionRecordingFile, IsAWholeRecordingAfterEveryAppend) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "session-recording-file-test.jsonl";
  SessionRecording header;
  header.seed = 42;
  header.ads = "flaky";
  header.monkeyFrames = 9;
  SessionRecordingFile recording(file, header);
  ASSERT_TRUE(recording.error().empty()) << recording.error();

  // Both steps share frame 3, and the second argument is the end frame, which the parser wants
  // past the last step.
  recording.Append({Key(3, platform::Key::Space), Key(3, platform::Key::Escape)}, 4);
  SessionRecording seen = OnDisk(file);
  EXPECT_EQ(seen.seed, 42u);
  EXPECT_EQ(seen.monkeyFrames, 9);
  EXPECT_EQ(seen.steps.size(), 2u);
  EXPECT_EQ(seen.endFrame, 4);

  // Empty appends move only the end frame, here from 5 up to 120, so its number grows at 10 and
  // again at 100.
  for (long long frame = 4; frame < 120; ++frame) recording.Append({}, frame + 1);  // the end line grows a digit
  EXPECT_EQ(OnDisk(file).endFrame, 120);

  // The new step has to take the place of the old end line, since the parser refuses anything
  // after an end.
  recording.Append({Key(120, platform::Key::Space)}, 121);
  seen = OnDisk(file);
  ASSERT_EQ(seen.steps.size(), 3u);
  EXPECT_EQ(seen.steps.back(), Key(120, platform::Key::Space));
  EXPECT_EQ(seen.endFrame, 121);
  std::filesystem::remove(file);
}

TEST(SessionRecordingFile, SaysWhyItCouldNotBeWritten) {
  const SessionRecordingFile recording("/nonexistent-folder/session.jsonl", SessionRecording{});
  EXPECT_EQ(recording.error(),
            "cannot write the recording /nonexistent-folder/session.jsonl: No such file or directory");
}

}  // namespace
