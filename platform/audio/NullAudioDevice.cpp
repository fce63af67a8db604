/*
 * Simulates playback by bookkeeping alone. Play adds a voice to a list, and Update moves each
 * voice along its clip and erases those that finish, so being in the list is what playing means.
 * Calls that name an ended voice find nothing and change nothing. The record of started sounds is
 * kept apart from the voices and outlasts them.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/Assert.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Frame deltas of 1/60 s do not add up to a clip's length exactly; a voice this close to
// its end (far less than one sample) has ended.
constexpr double kEndTolerance = 1e-9;  // (s)

float CleanVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }
float CleanPitch(float pitch) { return std::max(pitch, 0.0f); }

}  // namespace

VoiceId NullAudioDevice::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (!clip) return kNoVoice;
  // A refused sound leaves no entry in the record, and no older voice is cut off to make room.
  if (voices_.size() >= maxVoices_) {
    Log::Warning("[Audio] all " + std::to_string(maxVoices_) + " voices are busy; '" + clip->name() +
                 "' is not played");
    return kNoVoice;
  }
  Voice voice;
  voice.id = NewVoiceId();
  voice.settings = settings;
  voice.settings.volume = CleanVolume(settings.volume);
  voice.settings.pitch = CleanPitch(settings.pitch);
  voice.clip = std::move(clip);
  // The name comes from voice.clip because the parameter has been moved from; this must also run
  // before voice itself is moved into the list.
  played_.push_back({voice.clip->name(), voice.settings.volume, voice.settings.pitch, voice.settings.loop,
                     voice.settings.oneShot, realTime_});
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

void NullAudioDevice::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->settings.volume = CleanVolume(volume);
}

void NullAudioDevice::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) v->settings.pitch = CleanPitch(pitch);
}

void NullAudioDevice::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->settings.loop = loop;
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const { return Find(voice) != nullptr; }

double NullAudioDevice::PlaybackTime(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->position : 0.0;
}

void NullAudioDevice::Update(double realDeltaSeconds) {
  PARKING_ASSERT(realDeltaSeconds >= 0.0, "the audio device was updated with a negative time step");
  realTime_ += realDeltaSeconds;
  std::erase_if(voices_, [realDeltaSeconds](Voice& v) {
    const double length = v.clip->length();
    // At pitch 2 a step of 0.1 s covers 0.2 s of clip; at pitch 0 a voice partway through stays
    // there.
    v.position += realDeltaSeconds * v.settings.pitch;
    if (v.position < length - kEndTolerance) return false;
    if (!v.settings.loop) return true;
    // A looping empty clip has nowhere to go but stays "playing", as a real source would.
    v.position = length > 0.0 ? std::fmod(v.position, length) : 0.0;
    // The wrap keeps the overshoot, so 1.05 s into a 1 s clip goes on from 0.05 s. A position just
    // short of the end passes through fmod unchanged and is moved to the start here.
    if (v.position > length - kEndTolerance) v.position = 0.0;
    return false;
  });
}

// The pointer leads into voices_, so it holds only until a voice is added or erased.
const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
  auto found = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  return found == voices_.end() ? nullptr : &*found;
}

NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) {
  // Dropping const is allowed here because this overload runs on a non-const device, whose voices
  // are not const either.
  return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

}  // namespace platform
