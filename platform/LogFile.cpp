/*
 * Shifts the earlier logs up one number, opens a fresh file and writes lines to it up to a size
 * limit. Rotation has to come before the open, because mode "w" empties whatever file still holds
 * the current name. Writing runs under one mutex that guards the byte count and the full flag
 * along with the file.
 */
#include "platform/LogFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

std::filesystem::path LogFile::RotatedPath(const std::filesystem::path& folder, std::string_view stem, int n) {
  std::string name(stem);
  if (n > 0) name += "." + std::to_string(n);
  return folder / (name + ".log");
}

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& folder, std::string_view stem, std::string& error) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // Oldest first, so every rename goes to a name just freed. A file that cannot be moved
  // is simply overwritten: an old log is not worth refusing to log.
  std::filesystem::remove(RotatedPath(folder, stem, kKeptFiles - 1), ignored);
  // With five files kept, n runs 3, 2, 1, 0: number 3 becomes 4 first, and the unnumbered file
  // becomes 1 last.
  for (int n = kKeptFiles - 2; n >= 0; --n) {
    const std::filesystem::path from = RotatedPath(folder, stem, n);
    if (std::filesystem::exists(from, ignored))
      std::filesystem::rename(from, RotatedPath(folder, stem, n + 1), ignored);
  }
  std::filesystem::path path = RotatedPath(folder, stem, 0);
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    error = "cannot open the log file " + Log::Printable(path.string()) + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<LogFile>(new LogFile(file, std::move(path)));
}

LogFile::~LogFile() { std::fclose(file_); }

void LogFile::Write(LogLevel level, std::string_view line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (full_) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // The 1 counts the newline, so an empty warning line takes 10 bytes.
  const std::uintmax_t size = std::strlen(prefix) + line.size() + 1;
  if (written_ + size > kLargestBytes) {
    // Stays set, so the notice is written once and even a shorter line that would still fit is
    // dropped.
    full_ = true;
    std::fprintf(file_, "error: [Log] the log is over %ju MiB; later lines are dropped\n", kLargestBytes >> 20);
    std::fflush(file_);
    return;
  }
  written_ += size;
  std::fprintf(file_, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  std::fflush(file_);
}

}  // namespace platform
