#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/LogFile.h"

/// Where the engine log goes while the player plays in a window: a file beside the save
/// ("parking.log", the four runs before kept as "parking.1.log" ... "parking.4.log"), so the
/// console is not flooded. Errors still show on the console too; `verbose` shows every line.
/// When no file can be opened, the log stays on standard error and one line says why.
/// The log goes back to standard error when this ends.
class WindowedPlayLog {
 public:
  /// `folder` is the save folder; empty when none is known.
  WindowedPlayLog(const std::filesystem::path& folder, bool verbose);
  ~WindowedPlayLog();
  WindowedPlayLog(const WindowedPlayLog&) = delete;
  WindowedPlayLog& operator=(const WindowedPlayLog&) = delete;

  /// The file the log goes to; empty when it stayed on standard error.
  std::filesystem::path path() const { return file_ ? file_->path() : std::filesystem::path(); }
  /// The one line for the console about where the log is (or why it is not in a file).
  const std::string& notice() const { return notice_; }

 private:
  std::shared_ptr<platform::LogFile> file_;
  std::string notice_;
  platform::Log::Sink previous_;
};
