/*
 * Redirects the log to a file for this object's lifetime and puts the previous sink back at the
 * end.
 */
#include "app/WindowedPlayLog.h"

WindowedPlayLog::WindowedPlayLog(const std::filesystem::path& folder, bool verbose) {
  if (folder.empty()) {
    notice_ = "no folder for the log (no home folder is known); logging here";
    return;
  }
  std::string error;
  file_ = platform::LogFile::Open(folder, "parking", error);
  if (!file_) {
    notice_ = error + "; logging here";
    return;
  }
  if (!verbose)
    notice_ = "the log is in " + platform::Log::Printable(file_->path().string()) + " (--verbose shows it here)";
  // The sink shares ownership of the file, so the file object lives at least as long as the sink.
  previous_ = platform::Log::SetSink([file = file_, verbose](platform::LogLevel level, std::string_view line) {
    file->Write(level, line);
    if (verbose || level == platform::LogLevel::Error) platform::Log::ToStandardError(level, line);
  });
}

WindowedPlayLog::~WindowedPlayLog() {
  // Without a file the sink was never replaced, so there is nothing to put back.
  if (file_) platform::Log::SetSink(std::move(previous_));
}
