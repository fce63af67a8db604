#include "app/RecordingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"

namespace RecordingFile {
namespace {

std::string Named(const std::filesystem::path& file) { return platform::Log::Printable(file.string()); }

/// Closes on every path out.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

Load Read(const std::filesystem::path& file) {
  FilePtr in(std::fopen(file.c_str(), "rb"));
  if (!in) return {nullptr, "cannot read the recording " + Named(file) + ": " + std::strerror(errno)};
  std::string text;
  char chunk[1 << 16];
  while (true) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, in.get());
    text.append(chunk, got);
    if (text.size() > kLargestBytes) {
      return {nullptr, "the recording " + Named(file) + " is larger than " + std::to_string(kLargestBytes >> 20) +
                           " MiB; no recording is that long"};
    }
    if (got < sizeof chunk) break;
  }
  if (std::ferror(in.get())) return {nullptr, "cannot read the recording " + Named(file) + ": " + std::strerror(errno)};
  InputRecordingLoad load = ParseInputRecording(text);
  if (!load.recording) return {nullptr, "recording " + Named(file) + " " + load.error};
  return {std::make_shared<const InputRecording>(std::move(*load.recording)), {}};
}

std::string Write(const std::filesystem::path& file, const InputRecording& recording) {
  const auto failed = [&file] { return "cannot write the recording " + Named(file) + ": " + std::strerror(errno); };
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return failed();
  const std::string text = recording.ToJsonLines();
  // A full disk shows at the write, at the flush or only at the close: check all three.
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
  std::string error = written ? std::string() : failed();
  if (std::fclose(out) != 0 && error.empty()) error = failed();
  return error;
}

}  // namespace RecordingFile
