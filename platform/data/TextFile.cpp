/*
 * Reads a whole file through C stdio and reports failure as a value that Words can later turn into
 * a phrase. The text is empty after a failure, so a partly read file is not handed on.
 */
#include "platform/data/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {
namespace {

/// Closes on every path out.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

/// "64 MiB", or the bytes where the limit is not a whole number of MiB.
std::string SizeWords(std::uintmax_t bytes) {
  // 67108864 gives "64 MiB", while 1572864, one and a half MiB, stays "1572864 bytes".
  constexpr std::uintmax_t kMiB = 1u << 20;
  if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string TextFile::Words() const {
  switch (failure) {
    case Failure::None:
      return {};
    case Failure::CannotOpen:
      return "cannot be opened (" + reason + ")";
    case Failure::CannotRead:
      return "cannot be read to the end (" + reason + ")";
    case Failure::TooLarge:
      return "is larger than " + SizeWords(largestBytes);
  }
  return {};
}

TextFile TextFile::Read(const std::filesystem::path& file, std::uintmax_t largestBytes) {
  TextFile read;
  read.largestBytes = largestBytes;
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
  if (!in) {
    read.failure = Failure::CannotOpen;
    read.reason = std::strerror(errno);
    return read;
  }
  char chunk[1 << 16];
  while (true) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, in.get());
    read.text.append(chunk, got);
    // Tested after the chunk is added, so the text passes the limit by at most 65536 bytes; a file
    // of exactly the limit is accepted.
    if (read.text.size() > largestBytes) {
      read.text.clear();
      read.failure = Failure::TooLarge;
      return read;
    }
    // A short count means the end or an error, and only ferror tells which. On Linux a directory
    // can open and then fail here.
    if (got < sizeof chunk) break;
  }
  if (std::ferror(in.get())) {
    read.text.clear();
    read.failure = Failure::CannotRead;
    read.reason = std::strerror(errno);
  }
  return read;
}

}  // namespace platform
