/*
 * Builds and checks the 16-bit sample buffers behind a clip. Tone and Silence turn seconds into a
 * whole number of frames, fill a mono buffer and hand it to the constructor, whose checks tie the
 * sample count to the channel count so that frameCount divides evenly.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Assert.h"

namespace platform {
namespace {

std::size_t FramesFor(double seconds, int sampleRate) {
  PARKING_ASSERT(seconds >= 0.0 && sampleRate > 0,
                 "a clip length was asked for with negative seconds or a sample rate of 0 or less");
  // Rounds to the nearest frame: 0.25 s at 22050 Hz is 5512.5, so 5513 frames. The max keeps a
  // negative length from turning into a huge unsigned count.
  return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * sampleRate));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
  PARKING_ASSERT(channels_ == 1 || channels_ == 2,
                 "a clip was made with other than 1 or 2 channels; clips are mono or stereo");
  PARKING_ASSERT(sampleRate_ > 0, "a clip was made with a sample rate of 0 or less");
  PARKING_ASSERT(samples_.size() % static_cast<std::size_t>(channels_) == 0,
                 "a clip was made with samples that end in a partial frame (not a whole number per channel)");
}

std::shared_ptr<const AudioClip> AudioClip::Tone(std::string name, double seconds, float frequencyHz, float amplitude,
                                                 int sampleRate) {
  const std::size_t frames = FramesFor(seconds, sampleRate);
  // Scaling by 32767 keeps a full-amplitude crest inside the 16-bit range; amplitude 0.25 peaks at
  // 8191.75.
  const double peak = std::clamp(amplitude, 0.0f, 1.0f) * 32767.0;
  // Phase advance per sample in radians, about 0.125 for 440 Hz at 22050 Hz.
  const double step = 2.0 * 3.14159265358979323846 * frequencyHz / sampleRate;
  std::vector<std::int16_t> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    samples[i] = static_cast<std::int16_t>(std::lround(peak * std::sin(step * static_cast<double>(i))));
  }
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), 1, sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::Silence(std::string name, double seconds, int sampleRate) {
  std::vector<std::int16_t> samples(FramesFor(seconds, sampleRate), 0);
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), 1, sampleRate);
}

}  // namespace platform
