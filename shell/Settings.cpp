/*
 * Applies the stored music volume and control scheme at start, and writes back the changes made on
 * the panel. Start passes the saved values to the source, the slider and the option marks; after
 * that SelectControls and SetMusic store a choice and show or play it at once.
 */
#include "shell/Settings.h"

#include <string>

#include "level/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "progression/ProgressKeys.h"
#include "progression/SavedProgress.h"

namespace {
// The one stored volume the play scene halves, so the music sits under the engine.
constexpr float kLoudInPlay = 0.3f;
constexpr float kSoftenedInPlay = 0.15f;

void Show(platform::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void Settings::Start() {
  const float music = SavedProgress::Read(ProgressKeys::Music);
  if (audioSource) audioSource->SetVolume(music);
  if (slider) slider->SetValue(music);
  SelectControls(SavedProgress::Read(ProgressKeys::ControlTypeInSettings));
  // Comes last, so that setting the slider above cannot undo it through a change event. Only the
  // source is altered and the match is exact: 0.3 plays at 0.15, but 0.31 plays as it is.
  if (audioSource && audioSource->volume() == kLoudInPlay && GameManager::instance.get()) {
    audioSource->SetVolume(kSoftenedInPlay);
  }
}

void Settings::SelectControls(int number) {
  for (std::size_t i = 0; i < controlDisabledObj.size(); ++i) {
    if (static_cast<int>(i) == number) {
      platform::Log::Info(std::to_string(number));
      Show(controlDisabledObj[i], false);
      SavedProgress::Write(ProgressKeys::ControlTypeInSettings, number);
      // The marks may be left out altogether; otherwise there must be one for each cover, since
      // both lists share the index.
      if (!controlsObj.empty()) Show(controlsObj[i], true);
    } else {
      Show(controlDisabledObj[i], true);
      if (!controlsObj.empty()) Show(controlsObj[i], false);
    }
  }
}

void Settings::SetMusic(const platform::Slider& changed) {
  SavedProgress::Write(ProgressKeys::Music, changed.value());
  if (audioSource) audioSource->SetVolume(changed.value());
}
