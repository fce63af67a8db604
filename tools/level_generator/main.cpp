// Writes the game's level catalogue: data/levels/level_000.json to level_149.json.
//
//   level_generator [--out DIR] [--seed N] [--only INDEX] [--quiet]
//
// The same seed always writes the same bytes; a test regenerates the levels into a
// temporary folder and compares them with the shipped ones.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Courses.h"
#include "level/LevelCheck.h"
#include "level/LevelFile.h"

namespace {

// Reads a decimal number, or a hexadecimal one after 0x. The prefix is cut off first because
// from_chars does not accept it.
bool ParseNumber(std::string_view text, std::uint64_t& value) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be used up, so "12a" fails although from_chars reads 12 from it.
  return error == std::errc() && end == text.data() + text.size();
}

int Usage() {
  std::fprintf(stderr, "usage: level_generator [--out DIR] [--seed N] [--only INDEX] [--quiet]\n");
  return 2;
}

}  // namespace

// Exits with 0 when every requested level was written, 1 when a level or the output folder failed,
// and 2 for a bad command line.
int main(int argc, char** argv) {
  std::filesystem::path out = "data/levels";
  std::uint64_t seed = kDefaultSeed;
  // Negative means no filter: all levels are written.
  int only = -1;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::uint64_t number = 0;
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--seed" && i + 1 < argc && ParseNumber(argv[i + 1], number)) {
      seed = number;
      ++i;
    } else if (arg == "--only" && i + 1 < argc && ParseNumber(argv[i + 1], number) && number < kLevelCount) {
      only = static_cast<int>(number);
      ++i;
    } else if (arg == "--quiet") {
      quiet = true;
    } else {
      // Also reached when an option lacks its value, a number does not parse or --only is 150 or
      // more, because those checks are part of the conditions above.
      return Usage();
    }
  }

  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "level_generator: cannot make %s: %s\n", out.string().c_str(), error.message().c_str());
    return 1;
  }

  int failed = 0;
  for (int index = 0; index < kLevelCount; ++index) {
    // Skipping is harmless to the result: the random stream of a level depends only on the seed
    // and its index, so --only writes the same level as a full run.
    if (only >= 0 && index != only) continue;
    int attempts = 0;
    std::string why;
    const std::optional<LevelSettings> level = GenerateLevel(index, seed, attempts, why);
    const std::string name = LevelFile::FileName(index);
    if (!level) {
      std::fprintf(stderr, "level_generator: %s: no draw passed the checks in %d attempts; the last: %s\n",
                   name.c_str(), attempts, why.c_str());
      // A failed level is counted and the loop goes on, so one run reports all levels that fail to
      // generate or read back.
      ++failed;
      continue;
    }
    const std::string text = LevelFile::Write(*level);
    // What the game will read back must be exactly what was checked.
    const LevelFileLoad reread = LevelFile::Parse(text, name);
    // The ok() test comes first, so the level is dereferenced only after a successful parse.
    if (!reread.ok() || !(*reread.level == *level)) {
      std::fprintf(stderr, "level_generator: %s does not read back as written: %s\n", name.c_str(),
                   reread.error.c_str());
      ++failed;
      continue;
    }
    const std::filesystem::path file = out / name;
    // Binary mode stops Windows from turning line feeds into CR LF, which would make the bytes
    // differ between platforms.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    // Closing flushes the buffer, so the test below also catches errors that appear only then,
    // such as a full disk. Unlike a failed draw, a failed write ends the run at once.
    stream.close();
    if (!stream) {
      std::fprintf(stderr, "level_generator: cannot write %s\n", file.string().c_str());
      return 1;
    }
    if (!quiet) {
      // Measured only for the printed line, so --quiet saves this work and the files stay the
      // same.
      const LevelCheck::ClearanceReport report = LevelCheck::MeasureClearance(*level);
      std::size_t poses = 0;
      for (const PathSegment& segment : level->path.segments) poses += segment.poses.size();
      std::printf(
          "%s  %-58s  attempts %3d  clearance %.3f (promised %.2f)  barriers %3zu  poses %4zu  bay %.2f x %.2f\n",
          name.c_str(), level->name.c_str(), attempts, report.clearance, level->path.clearance, level->barriers.size(),
          poses, level->spot.bayWidth, level->spot.bayLength);
    }
  }
  if (failed > 0) {
    std::fprintf(stderr, "level_generator: %d level(s) not written\n", failed);
    return 1;
  }
  return 0;
}
