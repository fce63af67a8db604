#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace platform {

/// The game's sounds by name, each made once and then shared.
///
/// Where a clip comes from is the library's `Source`: for now every name gets a made-up
/// placeholder (`Placeholders`), short tones and silences; a source that reads
/// data/audio/<name>.wav can replace it without any caller changing. A source that has
/// nothing for a name returns null; the library then logs one warning for that name and
/// hands out a short silence, so a missing sound is heard as quiet, never as a crash.
class ClipLibrary {
 public:
  /// Makes or loads the clip called `name`; null when it has none.
  using Source = std::function<std::shared_ptr<const AudioClip>(std::string_view name)>;

  /// Every clip name the game asks for.
  static constexpr std::array<std::string_view, 7> kNames{"engine_start", "gear_shift", "car_hit", "reverse_beep",
                                                          "engine_idle",  "ui_click",   "music"};

  explicit ClipLibrary(Source source = Placeholders());

  /// The clip called `name`, made on first use and the same object every time after.
  std::shared_ptr<const AudioClip> Get(std::string_view name);

  /// Synthesised stand-ins for every name in `kNames`.
  static Source Placeholders();
  /// The game's one library, for scene assembly code that has none passed in.
  static ClipLibrary& Shared();

 private:
  Source source_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace platform
