// A recording handed to --replay: taken or refused with a reason, and one that is taken
// writes out to the same recording.

#include "fuzz/FuzzSupport.h"
#include "level/InputRecording.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InputRecordingLoad load = ParseInputRecording(fuzz::AsText(data, size));
  fuzz::Check(load.recording.has_value() == load.error.empty(), "a recording comes with no error, a refusal with one");
  if (!load.recording) return 0;
  fuzz::Check(load.recording->PlaybackFrames() <= InputRecording::kLongestReplayFrames, "a replay is bounded");
  const InputRecordingLoad again = ParseInputRecording(load.recording->ToJsonLines());
  fuzz::Check(again.recording.has_value(), "a recording that was taken is taken again once written");
  fuzz::Check(again.recording->inputs == load.recording->inputs, "the inputs survive a write");
  return 0;
}
