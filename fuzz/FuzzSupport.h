#pragma once

// What every fuzz target shares: the bytes as text, a silent log, and a check that stops
// the run (libFuzzer saves the input that got there).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/Log.h"

namespace fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A refused file logs one line; a million of them would only slow the run down.
inline void SilenceLog() {
  platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
}

/// A promise the reader breaks is a finding, the same as a crash.
inline void Check(bool held, const char* what) {
  if (held) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
