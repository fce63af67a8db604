#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

/// Reads a sound file (WAV, OGG, FLAC: whatever libsndfile reads) into a clip called `name`.
/// Samples are converted to 16 bits; mono and stereo files only. When the file cannot be
/// read it logs one "[Audio]" error line naming the file and returns null.
std::shared_ptr<const AudioClip> LoadClipFile(const std::filesystem::path& path, std::string name);

}  // namespace platform
