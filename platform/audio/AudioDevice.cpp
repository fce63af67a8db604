/*
 * Keeps the master gain and the mute flag, calling the backend hook when either changes, and hands
 * out voice ids.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <atomic>

namespace platform {

void AudioDevice::SetMasterGain(float gain) {
  const float clamped = std::clamp(gain, 0.0f, 1.0f);
  if (clamped == masterGain_) return;
  masterGain_ = clamped;
  OnMasterGainChanged();
}

void AudioDevice::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  OnMasterGainChanged();
}

VoiceId AudioDevice::NewVoiceId() {
  // Counting starts at 1, since 0 is kNoVoice.
  static std::atomic<VoiceId> next{kNoVoice + 1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace platform
