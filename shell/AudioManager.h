#pragma once

#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "shell/Sounds.h"

/// A named sound bank: each entry gets its own audio source on the bank's object when the
/// bank is created, and code plays, re-pitches or stops a sound by its name.
///
/// Names are expected to be unique; where two match, the first entry wins. Unknown names
/// are ignored without a word. Keys A and B play "a" and "b", for trying sounds out.
/// Sources are made once: changing `sounds` after creation does not reach them.
class AudioManager : public platform::Component {
 public:
  std::vector<Sounds> sounds;

  /// Starts the sound from its beginning, restarting it if it plays.
  void Play(std::string_view name);
  /// Sets the sound's pitch factor (1 is normal speed and pitch).
  void Pitch(float _pitch, std::string_view name);
  void Stop(std::string_view name);

 protected:
  void Awake() override;
  void Update() override;

 private:
  /// The first entry called `name` that has its source, or null.
  Sounds* Find(std::string_view name);
};
