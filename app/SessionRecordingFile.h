#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/SessionRecording.h"

/// A session written down while it plays. After every append the file is a whole recording
/// that ends just after the frame about to run, so a run that crashes in that frame (or is
/// stopped by a sanitizer) still leaves a recording that replays up to the crash.
class SessionRecordingFile {
 public:
  /// Creates `file` (replacing any there) with the recording's header line.
  SessionRecordingFile(std::filesystem::path file, const SessionRecording& header);
  ~SessionRecordingFile();
  SessionRecordingFile(const SessionRecordingFile&) = delete;
  SessionRecordingFile& operator=(const SessionRecordingFile&) = delete;

  /// Adds `steps` and moves the end line to `endFrame`, handed to the system at once (one
  /// write a frame), so it survives the process.
  void Append(const std::vector<SessionStep>& steps, long long endFrame);
  /// Why the file could not be written; empty while all is well.
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return file_; }

 private:
  bool Write(const std::string& text);
  void Fail();

  std::filesystem::path file_;
  int fd_ = -1;
  off_t endAt_ = 0;  // where the end line starts: the next steps overwrite it
  std::string error_;
};
