#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/FrameDump.h"

namespace platform {

/// A `FrameDump` on disk: "PKFRAME1", then sections of a four-letter tag, a byte length and
/// the section's little-endian numbers. A reader skips the sections it does not know, so a
/// newer game's dump still replays in an older baseline, without the new pass.
class FrameDumpFile {
 public:
  struct Load {
    std::optional<FrameDump> dump;
    std::string error;  ///< why it was refused, naming the file
  };

  /// Empty on success, else the reason, naming the file.
  [[nodiscard]] static std::string Write(const std::filesystem::path& file, const FrameDump& dump);
  [[nodiscard]] static Load Read(const std::filesystem::path& file);
};

}  // namespace platform
