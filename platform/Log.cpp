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

/// Length of the UTF-8 sequence starting at `at` and its code point; 0 when invalid.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xe0) == 0xc0) {
    length = 2, codePoint = lead & 0x1f, smallest = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, codePoint = lead & 0x0f, smallest = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, codePoint = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3f);
  }
  // Overlong forms, surrogates and values past Unicode are not UTF-8.
  if (codePoint < smallest || (codePoint >= 0xd800 && codePoint <= 0xdfff) || codePoint > 0x10ffff) return 0;
  return length;
}

/// Code points a terminal acts on instead of showing: C0 and C1 controls, DEL, the line and
/// paragraph separators and the bidirectional overrides that reorder what follows.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || (c >= 0x202a && c <= 0x202e) ||
         (c >= 0x2066 && c <= 0x2069);
}

void AppendEscaped(std::string& out, char32_t c) {
  char escaped[16];
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  if (c < 0x80) {
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(c));
  } else {
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
  }
  out += escaped;
}

/// `text` with its control characters and broken bytes escaped; a backslash is doubled
/// only when `escapeBackslash` (a whole line keeps the escapes already in it).
std::string Escaped(std::string_view text, bool escapeBackslash) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, at, c);
    if (length == 0) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(text[at])));
      out += escaped;
      ++at;
      continue;
    }
    if (IsControl(c)) {
      AppendEscaped(out, c);
    } else if (c == '\\' && escapeBackslash) {
      out += "\\\\";
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

bool IsPlain(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) return false;
  }
  return true;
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
  // Most lines are plain ASCII; only the others are copied.
  std::string escaped;
  if (!IsPlain(line)) {
    escaped = Escaped(line, /*escapeBackslash=*/false);
    line = escaped;
  }
  // The ad stand-in logs from its own thread; keep lines whole.
  std::lock_guard<std::mutex> lock(Mutex());
  if (CurrentSink()) {
    CurrentSink()(level, line);
  } else {
    ToStandardError(level, line);
  }
}

void Log::ToStandardError(LogLevel level, std::string_view line) {
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

std::string Log::Printable(std::string_view text) { return Escaped(text, /*escapeBackslash=*/true); }

void Log::SetEnabled(bool enabled) { g_enabled.store(enabled, std::memory_order_relaxed); }
bool Log::Enabled() { return g_enabled.load(std::memory_order_relaxed); }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(Mutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

}  // namespace platform
