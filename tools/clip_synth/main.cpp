// clip_synth: writes the game's sounds as 16-bit mono WAV files.
//
//   clip_synth <folder>     writes <folder>/<name>.wav for every clip (data/audio/ in the repo)

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ClipRecipes.h"

namespace {

bool Write(const std::filesystem::path& path, const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm(samples.size());
  // Rounded here rather than by libsndfile so the files do not depend on its conversion.
  std::transform(samples.begin(), samples.end(), pcm.begin(),
                 [](float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
  SF_INFO info{};
  info.samplerate = kClipSampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "clip_synth: cannot write %s: %s\n", path.string().c_str(), sf_strerror(nullptr));
    return false;
  }
  const sf_count_t written = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
  sf_close(file);
  if (written != static_cast<sf_count_t>(pcm.size())) {
    std::fprintf(stderr, "clip_synth: short write to %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: clip_synth <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "clip_synth: cannot make %s: %s\n", folder.string().c_str(), error.message().c_str());
    return 1;
  }
  for (const ClipRecipe& recipe : ClipRecipes()) {
    const std::vector<float> samples = recipe.render(kClipSampleRate);
    if (!Write(folder / (std::string(recipe.name) + ".wav"), samples)) return 1;
  }
  return 0;
}
