#pragma once

// What every fuzz target shares: the bytes as text, a silent log, and a check that stops
// the run (libFuzzer saves the input that got there).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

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

/// A folder of this process's own under the temporary folder, made on first use; readers
/// that take a path get their bytes through it.
inline const std::filesystem::path& ScratchFolder() {
  // Never destroyed, so the clean-up at exit still finds it.
  static const std::filesystem::path* folder = [] {
    auto* made = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                           ("parking-fuzz-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*made);
    // Gone again when the run ends; a crash leaves it for a look.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}

/// Writes the bytes to `name` in the scratch folder and gives its path.
inline std::filesystem::path WriteScratch(std::string_view name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = ScratchFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Check(out.good(), "the scratch file is written");
  return file;
}

}  // namespace fuzz
