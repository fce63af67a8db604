#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform {

/// The sound output of desktop builds, on OpenAL Soft.
///
/// Each clip is uploaded once into a sound buffer, kept while the clip lives (cached by the
/// clip object, so every voice of one clip shares it). Each voice is an OpenAL source of
/// its own, made on `Play` and let go when it stops or ends. Sources are not placed in
/// space: every sound is heard at its volume, as the game's sources ask. The master gain is
/// the listener's gain, so a voice's loudness is its volume times the master gain.
///
/// OpenAL has no pitch 0; a voice set to pitch 0 is paused in place, still counts as
/// playing, and goes on when its pitch rises again. Main thread only.
class OpenAlAudioDevice final : public AudioDevice {
 public:
  /// The system's default sound output. Returns null after one log line
  /// ("[Audio] no sound device (...); playing silent") when none can be opened, as on a
  /// build machine; the caller then keeps the silent device.
  [[nodiscard]] static std::unique_ptr<OpenAlAudioDevice> Open();
  /// A device that mixes into memory instead of a speaker, rendered with `Render` (mono,
  /// floats): for tests and for writing what the game sounds like to a file. Null when the
  /// library lacks OpenAL Soft's loopback extension, with one log line.
  [[nodiscard]] static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate = kLoopbackSampleRate);
  static bool LoopbackAvailable();

  ~OpenAlAudioDevice() override;

  [[nodiscard]] VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  bool IsPlaying(VoiceId voice) const override;
  double PlaybackTime(VoiceId voice) const override;
  /// Lets go of the sources of voices that ended and of the buffers of clips no one holds.
  void Update(double realDeltaSeconds) override;

  /// Loopback devices only: mixes the next `out.size()` mono samples (-1 to 1) into `out`,
  /// moving every voice on by that much time.
  void Render(std::span<float> out);
  bool isLoopback() const { return loopback_; }
  /// The output's name as the library reports it.
  const std::string& deviceName() const { return name_; }
  /// Voices not yet let go (ended ones go at the next `Update`).
  std::size_t voiceCount() const { return voices_.size(); }
  /// Clips uploaded and not yet let go.
  std::size_t bufferCount() const { return buffers_.size(); }

  /// Voices at once; more are refused like on the silent device, so the game meets the same
  /// limit everywhere. OpenAL Soft itself allows 256.
  static constexpr std::size_t kMaxVoices = 64;
  static constexpr int kLoopbackSampleRate = 44100;  ///< (Hz)

 protected:
  void OnMasterGainChanged() override;

 private:
  struct Library;  // the device and context, in OpenAL's own types
  struct Voice {
    VoiceId id = kNoVoice;
    unsigned int source = 0;
    std::shared_ptr<const AudioClip> clip;
    float pitch = 1.0f;
    bool held = false;  // paused for pitch 0
  };
  struct Buffer {
    unsigned int id = 0;
    std::weak_ptr<const AudioClip> clip;  // the address may be reused once this expires
  };

  OpenAlAudioDevice(std::unique_ptr<Library> library, bool loopback);
  void MakeCurrent() const;
  unsigned int BufferFor(const std::shared_ptr<const AudioClip>& clip);
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  bool Playing(const Voice& voice) const;
  void Release(Voice& voice);

  std::unique_ptr<Library> library_;
  bool loopback_;
  std::string name_;
  std::vector<Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
};

}  // namespace platform
