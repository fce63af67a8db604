#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace platform {

/// A whole file read into memory, or why it could not be.
struct [[nodiscard]] TextFile {
  enum class Failure { None, CannotOpen, CannotRead, TooLarge };

  std::string text;
  Failure failure = Failure::None;
  std::string reason;               ///< the system's words for CannotOpen and CannotRead ("No such file or directory")
  std::uintmax_t largestBytes = 0;  ///< the limit it was read with (bytes)

  bool ok() const { return failure == Failure::None; }
  /// What went wrong, to follow the file's name: "cannot be opened (No such file or directory)",
  /// "is larger than 64 MiB".
  std::string Words() const;

  /// No limit on the size.
  static constexpr std::uintmax_t kAnySize = std::numeric_limits<std::uintmax_t>::max();

  /// Reads `file` in chunks and stops once it passes `largestBytes`, so a file that never
  /// ends (/dev/zero) is refused without filling the memory. Never throws, never logs.
  static TextFile Read(const std::filesystem::path& file, std::uintmax_t largestBytes = kAnySize);
};

}  // namespace platform
