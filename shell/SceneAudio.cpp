/*
 * Gives a scene its sounds: a bank of named effects and a separate looping music source, both fed
 * from the shared clip library. The caller gets pointers to the two and passes the bank to
 * AddButtonClicks once its screens are built.
 */
#include "shell/SceneAudio.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/ui/Button.h"
#include "progression/ProgressKeys.h"
#include "progression/SavedProgress.h"
#include "shell/AudioManager.h"

namespace {

// The name is the key used to play the entry, and need not match the clip's name in the library.
Sounds Entry(platform::ClipLibrary& clips, const char* name, const char* clip, float volume) {
  Sounds entry;
  entry._audioClip = clips.Get(clip);
  entry.name = name;
  entry.volume = volume;
  return entry;
}

}  // namespace

SceneAudio AddSceneAudio(platform::Engine& engine, SceneMusic music) {
  platform::ClipLibrary& clips = platform::ClipLibrary::Shared();
  auto& bank = engine.CreateObject("SoundBank").AddComponent<AudioManager>();
  // A click is heard often, so it sits under the payouts.
  bank.sounds = {Entry(clips, "click", "ui_click", 0.6f), Entry(clips, "coins", "coins", 0.9f),
                 Entry(clips, "unlock", "unlock", 0.9f), Entry(clips, "fail", "fail", 0.8f)};
  if (music == SceneMusic::Play) {
    // The parking sensors: a pip per beep, and the tone it becomes up close.
    bank.sounds.push_back(Entry(clips, "sensorBeep", "sensor_beep", 0.5f));
    Sounds tone = Entry(clips, "sensorTone", "sensor_tone", 0.5f);
    // The flag is set before the push because the bank receives a copy.
    tone.isloop = true;
    bank.sounds.push_back(tone);
  }

  auto& source = engine.CreateObject("Music").AddComponent<platform::AudioSource>();
  source.SetClip(clips.Get(music == SceneMusic::Menu ? "menu_music" : "play_music"));
  source.SetLoop(true);
  source.SetVolume(SavedProgress::Read(ProgressKeys::Music));
  return {&bank, &source};
}

void AddButtonClicks(platform::GameObject& root, AudioManager& bank) {
  // The listeners hold a Ref and look the bank up on each click, so a click after the bank is gone
  // plays nothing. Calling this twice on one root adds a second listener to its buttons.
  platform::Ref<AudioManager> sounds(bank);
  for (platform::Button* button : root.GetComponentsInChildren<platform::Button>(true)) {
    button->onClick.AddListener([sounds] {
      if (AudioManager* playing = sounds.get()) playing->Play("click");
    });
  }
}
