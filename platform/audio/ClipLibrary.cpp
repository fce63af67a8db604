#include "platform/audio/ClipLibrary.h"

#include <system_error>
#include <utility>
#include <vector>

#include "platform/DataDirectory.h"
#include "platform/Log.h"
#include "platform/audio/ClipFile.h"

namespace platform {
namespace {

/// One clip that plays `first`, then `second` (a beep and its pause, looped as a pair).
std::shared_ptr<const AudioClip> Joined(std::string name, const AudioClip& first, const AudioClip& second) {
  std::vector<std::int16_t> samples = first.samples();
  samples.insert(samples.end(), second.samples().begin(), second.samples().end());
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), 1, first.sampleRate());
}

std::shared_ptr<const AudioClip> Placeholder(std::string_view name) {
  const std::string clipName(name);
  // Looping clips hold a whole number of cycles so the loop point does not click.
  if (name == "engine_start") return AudioClip::Tone(clipName, 0.6, 120.0f, 0.3f);
  if (name == "gear_shift") return AudioClip::Tone(clipName, 0.08, 900.0f, 0.3f);
  if (name == "car_hit") return AudioClip::Tone(clipName, 0.2, 70.0f, 0.6f);
  if (name == "reverse_beep") {
    return Joined(clipName, *AudioClip::Tone(clipName, 0.25, 1000.0f, 0.25f), *AudioClip::Silence(clipName, 0.25));
  }
  // The parking sensors: a short high pip, and the tone it becomes up close (whole cycles).
  if (name == "sensor_beep") return AudioClip::Tone(clipName, 0.07, 2000.0f, 0.3f);
  if (name == "sensor_tone") return AudioClip::Tone(clipName, 0.1, 2000.0f, 0.3f);
  if (name == "engine_idle") return AudioClip::Tone(clipName, 1.0, 50.0f, 0.2f);
  if (name == "ui_click") return AudioClip::Tone(clipName, 0.03, 1500.0f, 0.3f);
  if (name == "coins") return AudioClip::Tone(clipName, 0.3, 1320.0f, 0.3f);
  if (name == "unlock") return AudioClip::Tone(clipName, 0.4, 1050.0f, 0.3f);
  if (name == "fail") return AudioClip::Tone(clipName, 0.5, 300.0f, 0.3f);
  // Music stays silent without its file: a placeholder drone would grate.
  if (name == "menu_music" || name == "play_music") return AudioClip::Silence(clipName, 4.0);
  return nullptr;
}

}  // namespace

ClipLibrary::ClipLibrary(Source source) : source_(std::move(source)) {}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
  if (const auto found = clips_.find(name); found != clips_.end()) return found->second;
  std::shared_ptr<const AudioClip> clip = source_ ? source_(name) : nullptr;
  if (!clip) {
    Log::Warning("[Audio] no clip named '" + std::string(name) + "'; it plays as silence");
    clip = AudioClip::Silence(std::string(name), 0.1);
  }
  clips_.emplace(std::string(name), clip);
  return clip;
}

ClipLibrary::Source ClipLibrary::Placeholders() { return Placeholder; }

ClipLibrary::Source ClipLibrary::Files(std::filesystem::path folder) {
  return [folder = std::move(folder)](std::string_view name) -> std::shared_ptr<const AudioClip> {
    const std::filesystem::path path = folder / (std::string(name) + ".wav");
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
      if (auto clip = LoadClipFile(path, std::string(name))) return clip;
      return Placeholder(name);  // the loader said why
    }
    std::shared_ptr<const AudioClip> standIn = Placeholder(name);
    // A name with no stand-in either is left to the library's own warning.
    if (standIn) {
      Log::Warning("[Audio] " + path.string() + " is missing; '" + std::string(name) +
                   "' plays a made-up stand-in (run clip_synth to write the clips)");
    }
    return standIn;
  };
}

std::filesystem::path ClipLibrary::DefaultFolder() { return GameDataDirectory() / "audio"; }

ClipLibrary& ClipLibrary::Shared() {
  static ClipLibrary library;
  return library;
}

}  // namespace platform
