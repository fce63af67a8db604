/*
 * Loads a recording file of either kind and writes play-scene recordings. Read limits the size,
 * looks at the header to choose a parser and fills just one of the three members of Load. Both
 * directions report failure as text that names the file, and throw nothing of their own.
 */
#include "app/RecordingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"
#include "platform/data/TextFile.h"

namespace RecordingFile {
namespace {

std::string Named(const std::filesystem::path& file) { return platform::Log::Printable(file.string()); }

/// A session's header starts {"session":...}; anything else is read as a play-scene recording.
bool IsSession(const std::string& text) {
  // The key must come first: {"session":1} is a session, while {"seed":5,"session":1} goes to the
  // play-scene parser, as does an empty file.
  const std::size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || text[start] != '{') return false;
  const std::size_t key = text.find_first_not_of(" \t", start + 1);
  return key != std::string::npos && text.compare(key, 9, "\"session\"") == 0;
}

}  // namespace

Load Read(const std::filesystem::path& file) {
  const platform::TextFile read = platform::TextFile::Read(file, kLargestBytes);
  if (read.failure == platform::TextFile::Failure::TooLarge) {
    return {nullptr, nullptr, "the recording " + Named(file) + " " + read.Words() + "; no recording is that long"};
  }
  if (!read.ok()) return {nullptr, nullptr, "cannot read the recording " + Named(file) + ": " + read.reason};
  if (IsSession(read.text)) {
    SessionRecordingLoad load = ParseSessionRecording(read.text);
    if (!load.recording) return {nullptr, nullptr, "recording " + Named(file) + " " + load.error};
    return {nullptr, std::make_shared<const SessionRecording>(std::move(*load.recording)), {}};
  }
  InputRecordingLoad load = ParseInputRecording(read.text);
  if (!load.recording) return {nullptr, nullptr, "recording " + Named(file) + " " + load.error};
  return {std::make_shared<const InputRecording>(std::move(*load.recording)), nullptr, {}};
}

std::string Write(const std::filesystem::path& file, const InputRecording& recording) {
  // Reads errno when called, so it has to be called right after the step that failed, before
  // fclose can overwrite the reason.
  const auto failed = [&file] { return "cannot write the recording " + Named(file) + ": " + std::strerror(errno); };
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return failed();
  const std::string text = recording.ToJsonLines();
  // A full disk shows at the write, at the flush or only at the close: check all three.
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
  std::string error = written ? std::string() : failed();
  // The file is closed even after a failed write, and the earlier error is kept over one from
  // closing.
  if (std::fclose(out) != 0 && error.empty()) error = failed();
  return error;
}

}  // namespace RecordingFile
