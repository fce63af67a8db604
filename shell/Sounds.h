#pragma once

#include <memory>
#include <string>

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

/// One entry of a sound bank (`AudioManager`): a clip under the name code plays it by.
struct Sounds {
  std::shared_ptr<const platform::AudioClip> _audioClip;
  /// Compared exactly: case-sensitive, the whole string.
  std::string name;
  bool isloop = false;
  float volume = 1;  ///< (0 to 1)
  /// The entry's own source, made when the bank is created; null before.
  platform::AudioSource* _audioSource = nullptr;
};
