/*
 * Opens a sound file through libsndfile, checks its header before sizing a buffer from it, reads
 * the frames and wraps them in an AudioClip. Failures go through Fail, which logs the reason and
 * supplies the null result.
 */
#include "platform/audio/ClipFile.h"

#include <sndfile.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

std::shared_ptr<const AudioClip> Fail(const std::filesystem::path& path, const std::string& why) {
  Log::Error("[Audio] cannot read the sound file " + path.string() + ": " + why +
             "; put a 16-bit mono or stereo WAV or OGG file there");
  return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> LoadClipFile(const std::filesystem::path& path, std::string name) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.string().c_str(), SFM_READ, &info);
  // There is no handle to ask yet; given null, libsndfile reports why the open failed.
  if (!file) return Fail(path, sf_strerror(nullptr));
  // Closes the file on every way out.
  const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> closer(file, sf_close);
  // This check and the sample rate check meet the AudioClip constructor's conditions, so an
  // unsuitable file ends in a log line and not in an assert.
  if (info.channels != 1 && info.channels != 2) {
    return Fail(path, std::to_string(info.channels) + " channels (only mono and stereo play)");
  }
  if (info.samplerate <= 0) return Fail(path, "no sample rate");
  if (info.frames <= 0) return Fail(path, "no samples");
  // Reading counts in frames but the buffer in samples: 1000 stereo frames need 2000 values.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
  // libsndfile converts any sample format to 16 bits here.
  const sf_count_t read = sf_readf_short(file, samples.data(), info.frames);
  if (read <= 0) return Fail(path, std::string("the samples are unreadable (") + sf_strerror(file) + ")");
  // A file cut short keeps the frames that are there.
  samples.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), info.channels, info.samplerate);
}

}  // namespace platform
