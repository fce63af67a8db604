#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {
class AudioSource;
class GameObject;
class Slider;
}  // namespace platform

/// The settings panel: the steering control scheme ("controlType") and the music volume
/// ("music"), both kept in the saved progress and applied when the component starts.
///
/// In the play scene a stored volume of exactly 0.3 plays at 0.15 (the slider still shows
/// 0.3); nowhere else is the stored volume changed. The scene's widgets are plain pointers:
/// the panel is built with them and they go with its scene.
class Settings : public platform::Component {
 public:
  /// The scene's music source, whose volume the slider drives.
  platform::AudioSource* audioSource = nullptr;
  /// The music volume (0 to 1).
  platform::Slider* slider = nullptr;
  /// One per control option, in option order: the look of an option not chosen (a cover).
  std::vector<platform::GameObject*> controlDisabledObj;
  /// One per control option, in the same order: the mark of the chosen one; may be empty.
  std::vector<platform::GameObject*> controlsObj;

  /// Marks option `number` as chosen and stores it; a number outside the options marks
  /// none and leaves the stored one.
  void SelectControls(int number);
  /// Stores the slider's value under "music" and plays the music at it (the slider's
  /// value-changed event).
  void SetMusic(const platform::Slider& slider);

 protected:
  void Start() override;
};
