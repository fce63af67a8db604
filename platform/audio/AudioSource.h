#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace platform {

/// A sound emitter on a scene object: plays its clip, and one-shot sounds over it, on the
/// engine's audio device (`engine().audio()`).
///
/// Changes to volume, pitch and mute reach sounds already playing at once; the loop flag
/// reaches the source's own clip. A source only plays while it is live (enabled, on an
/// active object): it stops all its sounds when disabled or removed, and with `playOnAwake`
/// it starts its clip each time it becomes live. There is no 3D placement: every sound is
/// heard at its volume wherever the object is, which suits the game's car and menu sounds.
class AudioSource final : public Component {
 public:
  /// The clip `Play` plays. Giving a different clip stops the old one if it plays.
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip);
  /// 0 (silent) to 1 (full); clamped.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  /// Playback speed and pitch factor: 1 is normal, 2 an octave up and twice as fast.
  /// Negative values count as 0, which holds the sound where it is.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  /// Start the clip whenever the source becomes live.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
  /// Silences the source's sounds; they keep running.
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  /// Plays the clip from its beginning, restarting it if it plays. One-shots go on.
  /// Without a clip nothing happens; on a source that is not live it is refused with a log
  /// line.
  void Play();
  /// Plays `clip` once at `volume() * volumeScale`, over whatever plays: it does not
  /// replace the source's clip and does not stop anything.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// The source's own clip is playing (one-shots do not count: they are fire and forget).
  bool isPlaying() const;
  /// How far into its clip the source is (seconds); 0 when it does not play.
  double time() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    VoiceId voice = kNoVoice;
    float volumeScale = 1.0f;
  };

  float VoiceVolume(float scale) const;
  void ForgetEndedOneShots();
  bool CanPlay(const char* what) const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool mute_ = false;
  VoiceId voice_ = kNoVoice;
  std::vector<OneShot> oneShots_;
};

}  // namespace platform
