#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace platform {

/// The engine log of a windowed session, kept in a file so the console stays quiet.
///
/// Opening rotates the earlier sessions' files: "parking.log" becomes "parking.1.log" and so
/// on, and the oldest of `kKeptFiles` goes. Each line is flushed as it is written, so a crash
/// keeps everything before it. Past `kLargestBytes` one last line says the rest was dropped
/// (a warning repeated every frame would otherwise fill the disk over a long session).
class LogFile {
 public:
  static constexpr int kKeptFiles = 5;                        ///< this session's file and four before it
  static constexpr std::uintmax_t kLargestBytes = 16u << 20;  ///< one session's file at most (bytes)

  /// Rotates and opens `<folder>/<stem>.log`, creating the folder when missing. Null, with
  /// `error` saying why, when the file cannot be opened.
  [[nodiscard]] static std::unique_ptr<LogFile> Open(const std::filesystem::path& folder, std::string_view stem,
                                                     std::string& error);

  /// The name of the n-th file: 0 is this session's "<stem>.log", 1 "<stem>.1.log" ...
  static std::filesystem::path RotatedPath(const std::filesystem::path& folder, std::string_view stem, int n);

  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void Write(LogLevel level, std::string_view line);
  const std::filesystem::path& path() const { return path_; }

 private:
  LogFile(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}

  std::FILE* file_;
  std::filesystem::path path_;
  std::uintmax_t written_ = 0;
  bool full_ = false;
  std::mutex mutex_;
};

}  // namespace platform
