/*
 * Keeps a growing recording whole on disk: each append writes new steps and an end line over the
 * old end line. endAt_ carries the write offset from the header through every append. The first
 * failure stays in error_ and turns later writes away.
 */
#include "app/SessionRecordingFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"

SessionRecordingFile::SessionRecordingFile(std::filesystem::path file, const SessionRecording& header)
    : file_(std::move(file)) {
  fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    Fail();
    return;
  }
  (void)Write(header.HeaderLine());
}

SessionRecordingFile::~SessionRecordingFile() {
  if (fd_ >= 0 && ::close(fd_) != 0) Fail();
}

void SessionRecordingFile::Append(const std::vector<SessionStep>& steps, long long endFrame) {
  std::string text;
  for (const SessionStep& step : steps) text += SessionRecording::StepLine(step);
  const std::size_t stepBytes = text.size();
  // Frames only grow, so the new end line always covers the old one: nothing is left over.
  text += SessionRecording::EndLine(endFrame);
  // Write has moved endAt_ past the end line, so it steps back by that line's length: from 100,
  // 200 bytes of steps and 25 of end line give 325, then 300.
  if (Write(text)) endAt_ -= static_cast<off_t>(text.size() - stepBytes);
}

bool SessionRecordingFile::Write(const std::string& text) {
  if (fd_ < 0 || !error_.empty()) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::pwrite(fd_, text.data() + done, text.size() - done, endAt_ + static_cast<off_t>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      Fail();
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  endAt_ += static_cast<off_t>(done);
  return true;
}

void SessionRecordingFile::Fail() {
  if (error_.empty()) {
    error_ = "cannot write the recording " + platform::Log::Printable(file_.string()) + ": " + std::strerror(errno);
  }
}
