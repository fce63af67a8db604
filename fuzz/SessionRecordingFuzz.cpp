// A session handed to --replay: taken or refused with a reason, and one that is taken
// writes out to the same session.

#include "app/SessionRecording.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SessionRecordingLoad load = ParseSessionRecording(fuzz::AsText(data, size));
  fuzz::Check(load.recording.has_value() == load.error.empty(), "a session comes with no error, a refusal with one");
  if (!load.recording) return 0;
  fuzz::Check(load.recording->steps.empty() || load.recording->steps.back().frame < load.recording->endFrame,
              "every step comes before the end");
  const SessionRecordingLoad again = ParseSessionRecording(load.recording->ToJsonLines());
  fuzz::Check(again.recording.has_value(), "a session that was taken is taken again once written");
  fuzz::Check(*again.recording == *load.recording, "the session survives a write");
  return 0;
}
