#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace platform {

/// Names one playing sound on an audio device. Ids are never reused, so a stale id simply
/// names nothing any more.
using VoiceId = std::uint64_t;
/// What `Play` returns when no voice could be had.
inline constexpr VoiceId kNoVoice = 0;

/// How a voice starts.
struct VoiceSettings {
  float volume = 1.0f;   ///< gain of this voice, 0 (silent) to 1 (full)
  float pitch = 1.0f;    ///< playback speed and pitch factor; 0 holds the voice where it is
  bool loop = false;     ///< start again from the beginning at the end, until stopped
  bool oneShot = false;  ///< fired and forgotten by its source (kept for the record only)
};

/// The sound output: a set of voices, each playing one clip.
///
/// Sources never talk to a sound library; they ask their engine's device for voices. The
/// engine calls `Update` once a frame (after drawing) with the real time that passed, so
/// sound keeps playing at its own speed whatever the game's time scale is.
/// A voice ends by itself when a non-looping clip has played to its end; after that every
/// call with its id is ignored and `IsPlaying` is false. Main thread only.
class AudioDevice {
 public:
  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  virtual ~AudioDevice() = default;

  /// Starts `clip` from its beginning on a fresh voice. Returns `kNoVoice` when there is no
  /// clip or every voice is busy; the sound is then not heard.
  [[nodiscard]] virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
  /// Volume is clamped to [0, 1]; a negative pitch counts as 0.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// How far into its clip the voice is (seconds of clip time); 0 for a voice that ended.
  virtual double PlaybackTime(VoiceId voice) const = 0;

  /// Called by the engine once a frame with the real time since the last call (seconds).
  virtual void Update(double realDeltaSeconds) = 0;

  /// Gain over every voice, 0 to 1 (clamped). Mute silences everything without losing it.
  void SetMasterGain(float gain);
  float masterGain() const { return masterGain_; }
  void SetMuted(bool muted);
  bool muted() const { return muted_; }
  /// The gain that reaches the speakers: 0 while muted, else the master gain.
  float effectiveGain() const { return muted_ ? 0.0f : masterGain_; }

 protected:
  /// A new id, unique across every device of the run: when the engine swaps devices, ids
  /// that sources still hold can never name a voice of the new device.
  static VoiceId NewVoiceId();
  /// Lets a backend hand the new `effectiveGain()` to its library.
  virtual void OnMasterGainChanged() {}

 private:
  float masterGain_ = 1.0f;
  bool muted_ = false;
};

}  // namespace platform
