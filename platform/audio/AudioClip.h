#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A sound in memory: 16-bit PCM, interleaved when stereo.
///
/// Clips are immutable once made and shared as `std::shared_ptr<const AudioClip>`, so one
/// clip can play on many sources at once and a voice keeps its clip alive while it plays.
/// Only mono and stereo are supported, which is all the game's sounds use and what every
/// sound backend takes without conversion.
class AudioClip {
 public:
  /// `samples` holds `channels` values per frame, interleaved. Channels must be 1 or 2 and
  /// the sample rate positive; a trailing partial frame is a programmer mistake.
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

  const std::string& name() const { return name_; }
  /// Interleaved samples, `channels()` per frame.
  const std::vector<std::int16_t>& samples() const { return samples_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }  ///< (frames per second)
  /// Sample frames (one value per channel each).
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  /// Playing time at pitch 1 (seconds).
  double length() const { return static_cast<double>(frameCount()) / sampleRate_; }

  /// A mono sine tone, for tests and placeholders. The length is rounded to whole frames.
  static std::shared_ptr<const AudioClip> Tone(std::string name, double seconds, float frequencyHz = 440.0f,
                                               float amplitude = 0.25f, int sampleRate = kDefaultSampleRate);
  /// A mono clip of silence of the given length, for tests that only care about timing.
  static std::shared_ptr<const AudioClip> Silence(std::string name, double seconds,
                                                  int sampleRate = kDefaultSampleRate);

  /// Rate of the made-up clips: enough for beeps, small in memory.
  static constexpr int kDefaultSampleRate = 22050;  ///< (Hz)

 private:
  std::string name_;
  std::vector<std::int16_t> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace platform
