#include "platform/Log.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

std::atomic<bool> g_enabled{true};

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

void WriteToStderr(LogLevel level, std::string_view line) {
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

}  // namespace

std::mutex& Log::Mutex() {
  static std::mutex mutex;
  return mutex;
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  if (level != LogLevel::Error && !g_enabled.load(std::memory_order_relaxed)) return;
  // The ad stand-in logs from its own thread; keep lines whole.
  std::lock_guard<std::mutex> lock(Mutex());
  if (CurrentSink()) {
    CurrentSink()(level, line);
  } else {
    WriteToStderr(level, line);
  }
}

void Log::SetEnabled(bool enabled) { g_enabled.store(enabled, std::memory_order_relaxed); }
bool Log::Enabled() { return g_enabled.load(std::memory_order_relaxed); }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(Mutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

}  // namespace platform
