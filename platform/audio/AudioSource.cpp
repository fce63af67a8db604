/*
 * Turns a source's settings into calls on the engine's audio device, holding voice ids rather than
 * sounds: one for its own clip and a list for one-shots. The setters store their value, then push
 * it to the voices held, so running sounds and later ones agree. An id may outlive its voice; the
 * device ignores such ids, so they can be dropped late.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  // The old sound would otherwise go on under a source that claims another clip.
  if (voice_ != kNoVoice) {
    engine().audio().Stop(voice_);
    voice_ = kNoVoice;
  }
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ == kNoVoice && oneShots_.empty()) return;
  AudioDevice& device = engine().audio();
  if (voice_ != kNoVoice) device.SetVolume(voice_, VoiceVolume(1.0f));
  for (const OneShot& shot : oneShots_) device.SetVolume(shot.voice, VoiceVolume(shot.volumeScale));
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::max(pitch, 0.0f);
  if (voice_ == kNoVoice && oneShots_.empty()) return;
  AudioDevice& device = engine().audio();
  if (voice_ != kNoVoice) device.SetPitch(voice_, pitch_);
  for (const OneShot& shot : oneShots_) device.SetPitch(shot.voice, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ != kNoVoice) engine().audio().SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  // Sends the unchanged volume again, because VoiceVolume now gives a different result for the
  // same setting.
  SetVolume(volume_);
}

void AudioSource::Play() {
  if (!clip_ || !CanPlay("Play")) return;
  AudioDevice& device = engine().audio();
  // Gives the old voice back before asking for a new one, so a restart does not need a second free
  // voice.
  if (voice_ != kNoVoice) device.Stop(voice_);
  voice_ = device.Play(clip_, {VoiceVolume(1.0f), pitch_, loop_, false});
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || !CanPlay("PlayOneShot")) return;
  // Nothing tells the source when a voice ends, so without this the list would grow with each shot
  // fired.
  ForgetEndedOneShots();
  const float scale = std::max(volumeScale, 0.0f);
  const VoiceId voice = engine().audio().Play(std::move(clip), {VoiceVolume(scale), pitch_, false, true});
  if (voice != kNoVoice) oneShots_.push_back({voice, scale});
}

void AudioSource::Stop() {
  if (voice_ == kNoVoice && oneShots_.empty()) return;
  AudioDevice& device = engine().audio();
  if (voice_ != kNoVoice) device.Stop(voice_);
  for (const OneShot& shot : oneShots_) device.Stop(shot.voice);
  voice_ = kNoVoice;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const { return voice_ != kNoVoice && engine().audio().IsPlaying(voice_); }

double AudioSource::time() const { return voice_ != kNoVoice ? engine().audio().PlaybackTime(voice_) : 0.0; }

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

// A later enable does not resume what was cut off; with playOnAwake the clip starts again from its
// beginning.
void AudioSource::OnDisable() { Stop(); }

// Caps the product and not the scale: at volume 0.5 a scale of 3 gives 1.0, and lowering the
// volume to 0.2 then gives 0.6.
float AudioSource::VoiceVolume(float scale) const { return mute_ ? 0.0f : std::min(volume_ * scale, 1.0f); }

void AudioSource::ForgetEndedOneShots() {
  const AudioDevice& device = engine().audio();
  std::erase_if(oneShots_, [&device](const OneShot& shot) { return !device.IsPlaying(shot.voice); });
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("[Audio] ") + what + " on the audio source of '" + gameObject().name() +
               "' ignored: the source is disabled or its object is inactive");
  return false;
}

}  // namespace platform
