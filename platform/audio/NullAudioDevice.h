#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform {

/// One `Play` as the null device saw it.
struct PlayedSound {
  std::string clip;     ///< the clip's name
  float volume = 1.0f;  ///< as the voice started, after clamping
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
  double time = 0.0;  ///< the device's real time when it started (seconds of `Update` so far)
};

/// The silent audio device of tests and headless runs.
///
/// Keeps time like a real device would: each voice moves through its clip at `pitch`
/// seconds per second of real time passed to `Update`, ends at the clip's end, or wraps
/// round forever when looping. It keeps a record of every sound started, so tests can ask
/// what the player would have heard. It mixes nothing.
class NullAudioDevice final : public AudioDevice {
 public:
  /// What a voice is doing, for tests.
  struct Voice {
    VoiceId id = kNoVoice;
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    double position = 0.0;  ///< seconds into the clip
  };

  /// Real devices have a fixed number of sources; this one refuses voices past `maxVoices`
  /// the same way, so the game meets the limit in tests too.
  explicit NullAudioDevice(std::size_t maxVoices = kDefaultMaxVoices) : maxVoices_(maxVoices) {}

  [[nodiscard]] VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  bool IsPlaying(VoiceId voice) const override;
  double PlaybackTime(VoiceId voice) const override;
  void Update(double realDeltaSeconds) override;

  /// Every sound started since construction (or the last `ClearPlayed`), in order.
  const std::vector<PlayedSound>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  /// The voices playing now, oldest first.
  const std::vector<Voice>& voices() const { return voices_; }
  std::size_t playingVoiceCount() const { return voices_.size(); }
  /// Real time passed through `Update` so far (seconds).
  double realTime() const { return realTime_; }

  static constexpr std::size_t kDefaultMaxVoices = 64;

 private:
  const Voice* Find(VoiceId voice) const;
  Voice* Find(VoiceId voice);

  std::vector<Voice> voices_;
  std::vector<PlayedSound> played_;
  std::size_t maxVoices_;
  double realTime_ = 0.0;
};

}  // namespace platform
