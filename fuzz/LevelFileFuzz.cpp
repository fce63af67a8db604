// A level file as a player's modded copy could hold it: the reader takes it or refuses it
// with one line, and a level it takes writes out to a file it takes again.

#include "fuzz/FuzzSupport.h"
#include "level/LevelFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const LevelFileLoad load = LevelFile::Parse(fuzz::AsText(data, size), "fuzz.json");
  fuzz::Check(load.ok() == load.error.empty(), "a level comes with no error, a refusal with one");
  if (!load.ok()) return 0;
  const LevelFileLoad again = LevelFile::Parse(LevelFile::Write(*load.level), "fuzz.json");
  fuzz::Check(again.ok(), "a level that was taken is taken again once written");
  return 0;
}
