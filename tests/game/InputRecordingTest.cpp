/*
 * Checks recorded driving input as text, as a file on disk and as something a play session can run
 * again. Text tests turn a recording into JSON lines and parse it back, or feed the parser broken
 * text and compare the refusal word for word. Replay tests build a recording in memory, pass it to
 * a play session and look at hits, failure and final pose. File tests go through RecordingFile,
 * whose refusals put the path in front of the parser's message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/PlaySession.h"
#include "app/RecordingFile.h"
#include "level/InputRecording.h"

namespace {

TEST(InputRecording, WritesAndReadsBackExactly) {
  InputRecording recording;
  recording.level = 25;
  recording.car = 3;
  recording.seed = 0xffffffffffffffffULL;  // every 64-bit seed survives
  // Two inputs share frame 10, and two share step 54 at different frames, so equal neighbours must
  // survive in their order. The parser refuses only a frame that goes back.
  recording.inputs = {{10, 6, RecordedInput::Kind::GasDown, "", 0},
                      {10, 6, RecordedInput::Kind::Axis, "Vertical", 0.35f},
                      {42, 25, RecordedInput::Kind::Axis, "Horizontal", -0.123456789f},
                      {90, 54, RecordedInput::Kind::Gear, "", 0},
                      {91, 54, RecordedInput::Kind::BrakeUp, "", 0},
                      {300, 180, RecordedInput::Kind::DeclineRevive, "", 0}};
  recording.endFrame = 400;
  const InputRecordingLoad load = ParseInputRecording(recording.ToJsonLines());
  // Stops here on a refusal, because the lines below dereference the recording.
  ASSERT_TRUE(load.recording) << load.error;
  // The comparison is exact, so the writer must give enough digits to restore the same float;
  // -0.123456789f would expose a value rounded to a few places.
  EXPECT_EQ(load.recording->inputs, recording.inputs) << "axis values survive to the last bit";
  EXPECT_EQ(load.recording->level, 25);
  EXPECT_EQ(load.recording->car, 3);
  EXPECT_EQ(load.recording->seed, 0xffffffffffffffffULL);
  EXPECT_EQ(load.recording->endFrame, 400);
}

// One refused text and its full error. The name becomes the test's suffix, so it must be unique
// and hold only letters and digits.
struct BadRecording {
  const char* name;
  const char* text;
  const char* error;
};

class MalformedRecording : public ::testing::TestWithParam<BadRecording> {};

// The whole message is compared, so changing a limit or the wording in the parser means changing
// the matching case below.
TEST_P(MalformedRecording, IsRefusedWithTheLineAndTheReason) {
  const InputRecordingLoad load = ParseInputRecording(GetParam().text);
  EXPECT_FALSE(load.recording);
  EXPECT_EQ(load.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecording,
    ::testing::Values(
        BadRecording{"Empty", "", "line 1: the recording is empty"},
        BadRecording{"NoHeader", "{\"frame\":1,\"end\":true}\n", "line 1: the first line must be the recording header"},
        BadRecording{"UnknownFormat", "{\"recording\":2,\"level\":0,\"car\":0,\"seed\":1}\n",
                     "line 1: unknown recording format (this game reads format 1)"},
        BadRecording{"NegativeLevel", "{\"recording\":1,\"level\":-3,\"car\":0,\"seed\":1}\n",
                     "line 1: 'level' must be a whole number of 0 or more and at most 1000000"},
        // Past an int, and past a signed 64-bit number: refused, never wrapped round.
        BadRecording{"LevelPastAnInt", "{\"recording\":1,\"level\":4294967296,\"car\":0,\"seed\":1}\n",
                     "line 1: 'level' must be a whole number of 0 or more and at most 1000000"},
        BadRecording{"CarPast64Bits", "{\"recording\":1,\"level\":0,\"car\":18446744073709551615,\"seed\":1}\n",
                     "line 1: 'car' must be a whole number of 0 or more and at most 1000"},
        BadRecording{"NegativeSeed", "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":-1}\n",
                     "line 1: 'seed' must be a whole number from 0 to 18446744073709551615"},
        BadRecording{"FramePast64Bits",
                     "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":1}\n{\"frame\":9223372036854775808,"
                     "\"end\":true}\n",
                     "line 2: 'frame' must be a whole number of 0 or more"},
        BadRecording{"BrokenJson", "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":1}\n{\"frame\":3,\n",
                     "line 2: not a JSON object"},
        BadRecording{"MissingFrame",
                     "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":1}\n{\"step\":3,\"input\":\"gear\"}\n",
                     "line 2: 'frame' is missing"},
        BadRecording{"FrameGoesBack",
                     "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":1}\n{\"frame\":9,\"step\":3,\"input\":\"gear\"}\n"
                     "{\"frame\":4,\"step\":3,\"input\":\"gear\"}\n",
                     "line 3: frames must not go back in time (frame 4)"},
        BadRecording{
            "UnknownInput",
            "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":1}\n{\"frame\":9,\"step\":3,\"input\":\"horn\"}\n",
            "line 2: 'input' must be one of gas_down, gas_up, brake_down, brake_up, gear, decline_revive, revive"},
        BadRecording{"UnknownAxis",
                     "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":1}\n{\"frame\":9,\"step\":3,\"axis\":\"Jump\","
                     "\"value\":1}\n",
                     "line 2: 'axis' must be \"Vertical\" or \"Horizontal\""},
        // Past a float's range a value would be written back as infinity, which no file holds.
        BadRecording{"AxisValuePastAFloat",
                     "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":1}\n{\"frame\":9,\"step\":3,\"axis\":"
                     "\"Vertical\",\"value\":4.4e43}\n",
                     "line 2: 'value' must be a number from -1000000 to 1000000"},
        BadRecording{
            "NoEndLine",
            "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":1}\n{\"frame\":9,\"step\":3,\"input\":\"gear\"}\n",
            "line 2: the recording has no end line (was it cut short?)"},
        BadRecording{"LineAfterTheEnd",
                     "{\"recording\":1,\"level\":0,\"car\":0,\"seed\":1}\n{\"frame\":9,\"end\":true}\n"
                     "{\"frame\":10,\"step\":3,\"input\":\"gear\"}\n",
                     "line 3: nothing may follow the end line"}),
    [](const ::testing::TestParamInfo<BadRecording>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

/// Level 1 driven hard right into the cones: two hits bring up the revive offer.
InputRecording CrashIntoTheCones(long long declineFrame) {
  InputRecording recording;
  recording.level = 0;
  recording.car = 0;
  recording.seed = 0x5eed5eedULL;
  // Gas, full throttle and full right steering arrive together on frame 40. Steps follow frames at
  // 5 to 6, rounded down: 40 gives 33, 600 gives 500 and 45 gives 37. The product is taken first,
  // since 5 / 6 alone is 0 in whole numbers. Keep declineFrame at 40 or later so that frames stay
  // in order.
  recording.inputs = {{40, 33, RecordedInput::Kind::GasDown, "", 0},
                      {40, 33, RecordedInput::Kind::Axis, "Vertical", 1},
                      {40, 33, RecordedInput::Kind::Axis, "Horizontal", 1},
                      {declineFrame, declineFrame * 5 / 6, RecordedInput::Kind::DeclineRevive, "", 0}};
  // Later than both decline frames used below, 45 and 600, so the press falls inside the run.
  recording.endFrame = 700;
  return recording;
}

// Takes level, car and seed from the recording itself, so a run is repeated from nothing but what
// was recorded.
PlaySessionResult Replay(const InputRecording& recording) {
  PlaySessionOptions session;
  session.level = recording.level;
  session.car = recording.car;
  session.seed = recording.seed;
  // The session gets its own shared copy, so callers may pass a temporary.
  session.replay = std::make_shared<const InputRecording>(recording);
  // As the command line replays: the recorded ads mode, seeded like the run.
  session.ads.mode = recording.ads;
  session.ads.seed = recording.seed;
  return RunPlaySession(std::move(session));
}

TEST(InputReplay, ADeclineCountsOnlyWhenTheDeclineButtonIsUp) {
  // Long after the hits the countdown has run out and the button is there: the level fails.
  const PlaySessionResult declined = Replay(CrashIntoTheCones(600));
  // The same two hits are expected in both runs, which leaves the time of the decline as the only
  // difference behind the result.
  EXPECT_EQ(declined.hits, 2);
  EXPECT_TRUE(declined.failed);
  // Before any offer shows there is nothing to decline.
  const PlaySessionResult early = Replay(CrashIntoTheCones(45));
  // The crash still happens after the early press, and that press is not saved up for the offer
  // that follows.
  EXPECT_EQ(early.hits, 2);
  EXPECT_FALSE(early.failed);
}

// The revive offer taken: the rewarded video plays to its end and the car is revived. The
// run, recorded as it plays, replays to the same result and the same pose to the last bit.
TEST(InputReplay, ARunThatTakesTheReviveVideoReplaysToTheSameResult) {
  InputRecording played = CrashIntoTheCones(600);
  // Relies on the decline being the last input in the list; its frame and step are kept.
  played.inputs.back().kind = RecordedInput::Kind::Revive;
  played.endFrame = 1200;  // the video's 5 s and the close
  // Held here as well as by the session, so the inputs can be read after the options are moved
  // away.
  auto recorded = std::make_shared<InputRecording>();
  PlaySessionOptions session;
  session.level = played.level;
  session.car = played.car;
  session.seed = played.seed;
  session.ads.seed = played.seed;
  session.replay = std::make_shared<const InputRecording>(played);
  // This session replays and records at once: the scripted inputs drive it while a new recording
  // is filled.
  session.record = recorded;
  const PlaySessionResult first = RunPlaySession(std::move(session));
  EXPECT_EQ(first.hits, 0) << "the watched video revived the car: its hits are back";
  EXPECT_FALSE(first.failed);
  // Proves that the revive press reached the new recording once, before that recording is used for
  // the second run.
  ASSERT_EQ(std::count_if(recorded->inputs.begin(), recorded->inputs.end(),
                          [](const RecordedInput& input) { return input.kind == RecordedInput::Kind::Revive; }),
            1);

  // Goes through the text form, so a digit lost in writing would show up as a different pose.
  const InputRecordingLoad load = ParseInputRecording(recorded->ToJsonLines());
  ASSERT_TRUE(load.recording) << load.error;
  const PlaySessionResult again = Replay(*load.recording);
  EXPECT_EQ(again.hits, first.hits);
  EXPECT_EQ(again.failed, first.failed);
  EXPECT_EQ(PoseJson(again), PoseJson(first));
}

}  // namespace

namespace {

// Level, car and seed keep their defaults; one input and an end frame after it are enough here.
InputRecording ShortRecording() {
  InputRecording recording;
  recording.inputs = {{10, 6, RecordedInput::Kind::GasDown, "", 0}};
  recording.endFrame = 20;
  return recording;
}

TEST(RecordingFile, WritesAndReadsBack) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "recording-file-test.jsonl";
  // Write returns the error text, and an empty string means success.
  ASSERT_EQ(RecordingFile::Write(file, ShortRecording()), "");
  const RecordingFile::Load load = RecordingFile::Read(file);
  ASSERT_TRUE(load.recording) << load.error;
  EXPECT_EQ(load.recording->inputs, ShortRecording().inputs);
  std::filesystem::remove(file);
}

TEST(RecordingFile, AFullDiskIsAnError) {
  // /dev/full takes the open and the buffered write; only the flush says the disk is full.
  EXPECT_EQ(RecordingFile::Write("/dev/full", ShortRecording()),
            "cannot write the recording /dev/full: No space left on device");
  // Here the open itself fails, since Write does not create the missing folder.
  EXPECT_EQ(RecordingFile::Write("/no/such/folder/run.jsonl", ShortRecording()),
            "cannot write the recording /no/such/folder/run.jsonl: No such file or directory");
}

TEST(RecordingFile, AFileWithoutEndIsRefusedAtTheLimit) {
  // /dev/zero never ends: it is refused once past the limit, not read until memory runs out.
  const RecordingFile::Load endless = RecordingFile::Read("/dev/zero");
  EXPECT_FALSE(endless.recording);
  EXPECT_EQ(endless.error, "the recording /dev/zero is larger than 64 MiB; no recording is that long");
}

TEST(RecordingFile, RefusalsNameTheFileEscaped) {
  // The names hold a real newline and a real escape byte, which would split the message or reach
  // the terminal raw if printed as they are.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "recording\nname\x1b";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "bad\n.jsonl";
  // The temporary stream closes at the end of this statement, so the text is on disk before Read
  // opens the file.
  std::ofstream(file) << "{\"frame\":1,\"end\":true}\n";
  const RecordingFile::Load load = RecordingFile::Read(file);
  // The newline is expected as a backslash and an n, the escape byte as the four characters \x1b.
  // After the path comes the parser's own message for a missing header.
  EXPECT_EQ(load.error, "recording " +
                            (std::filesystem::path(::testing::TempDir()) / "recording\\nname\\x1b").string() +
                            "/bad\\n.jsonl line 1: the first line must be the recording header");
  std::filesystem::remove_all(folder);
}

TEST(InputReplay, AFarEndFrameStopsAtTheLongestReplay) {
  InputRecording recording = ShortRecording();
  recording.endFrame = 1'000'000'000'000;
  // PlaybackFrames caps the length while endFrame keeps the number it was given.
  EXPECT_EQ(recording.PlaybackFrames(), InputRecording::kLongestReplayFrames);
  // The session must obey the cap too; following endFrame would run a million million frames.
  EXPECT_EQ(Replay(recording).frames, InputRecording::kLongestReplayFrames);
}

}  // namespace
