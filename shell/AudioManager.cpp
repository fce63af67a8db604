/*
 * Gives each bank entry its own audio source in Awake; Play, Pitch and Stop then look the entry up
 * by name and act on that source.
 */
#include "shell/AudioManager.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"

void AudioManager::Awake() {
  for (Sounds& entry : sounds) {
    auto& source = gameObject().AddComponent<platform::AudioSource>();
    // A bank's sounds wait to be asked for.
    source.SetPlayOnAwake(false);
    // The entry keeps a plain pointer to the source; Find treats an entry without one as not
    // found.
    entry._audioSource = &source;
    source.SetClip(entry._audioClip);
    source.SetLoop(entry.isloop);
    source.SetVolume(entry.volume);
  }
}

void AudioManager::Update() {
  const platform::Input& input = engine().input();
  if (input.GetKeyDown(platform::Key::A)) {
    Play("a");
  } else if (input.GetKeyDown(platform::Key::B)) {
    Play("b");
  }
}

Sounds* AudioManager::Find(std::string_view name) {
  for (Sounds& entry : sounds) {
    // The search ends at the first matching name, even if that entry has no source and a later
    // namesake does.
    if (entry.name == name) return entry._audioSource ? &entry : nullptr;
  }
  return nullptr;
}

void AudioManager::Play(std::string_view name) {
  if (Sounds* entry = Find(name)) entry->_audioSource->Play();
}

void AudioManager::Pitch(float _pitch, std::string_view name) {
  if (Sounds* entry = Find(name)) entry->_audioSource->SetPitch(_pitch);
}

void AudioManager::Stop(std::string_view name) {
  if (Sounds* entry = Find(name)) entry->_audioSource->Stop();
}
