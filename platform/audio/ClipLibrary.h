#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace platform {

/// The game's sounds by name, each made once and then shared.
///
/// Where a clip comes from is the library's `Source`. By default it reads
/// data/audio/<name>.wav (`Files(DefaultFolder())`) and, when a file is missing or
/// unreadable, logs it and uses a made-up placeholder (`Placeholders`: short tones and
/// silences) so the game still sounds. A source that has nothing for a name returns null;
/// the library then logs one warning for that name and hands out a short silence, so a
/// missing sound is heard as quiet, never as a crash.
class ClipLibrary {
 public:
  /// Makes or loads the clip called `name`; null when it has none.
  using Source = std::function<std::shared_ptr<const AudioClip>(std::string_view name)>;

  /// Every clip name the game asks for.
  static constexpr std::array<std::string_view, 13> kNames{
      "engine_start", "gear_shift", "car_hit", "reverse_beep", "engine_idle", "ui_click",   "menu_music",
      "play_music",   "coins",      "unlock",  "fail",         "sensor_beep", "sensor_tone"};

  explicit ClipLibrary(Source source = Files(DefaultFolder()));

  /// The clip called `name`, made on first use and the same object every time after.
  std::shared_ptr<const AudioClip> Get(std::string_view name);

  /// Synthesised stand-ins for every name in `kNames`.
  static Source Placeholders();
  /// Reads `folder`/<name>.wav. A missing file is a warning and an unreadable one an error
  /// line; either way a name in `kNames` then gets its placeholder.
  static Source Files(std::filesystem::path folder);
  /// The shipped clips: audio/ inside the game's data folder, which is $PARKING_DATA_DIR
  /// when set and not empty, else the source tree's data/ (the same rule as the catalogues).
  static std::filesystem::path DefaultFolder();
  /// The game's one library, for scene assembly code that has none passed in.
  static ClipLibrary& Shared();

 private:
  Source source_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace platform
