#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/SessionRecording.h"
#include "level/InputRecording.h"

/// Reading and writing recordings as files, with every failure said in one line.
namespace RecordingFile {

/// Larger files are refused before they are parsed (bytes). Real recordings are far
/// smaller: the longest autopilot run of the catalogue (level 150, 4,663 frames) is 592 KB,
/// and the longest replay there can be (10,800 frames with both axes and a pedal changing
/// every frame) is 2.5 MB.
inline constexpr std::uintmax_t kLargestBytes = 64u << 20;

/// A loaded recording of either kind, or the one line (naming the file) saying why it was
/// refused. A play-scene recording fills `recording`, a session from the boot scene `session`.
struct [[nodiscard]] Load {
  std::shared_ptr<const InputRecording> recording;
  std::shared_ptr<const SessionRecording> session;
  std::string error;
};

/// Reads at most kLargestBytes (a device that never ends, like /dev/zero, is refused
/// without reading it all), then parses the recording as the kind its header names.
Load Read(const std::filesystem::path& file);

/// Writes the recording; an empty result means it is all on disk, flushed and closed.
[[nodiscard]] std::string Write(const std::filesystem::path& file, const InputRecording& recording);

}  // namespace RecordingFile
