// A sound bank entry's file as a player's modded data folder could hold it: the bank gets a
// playable clip, the file's own or the entry's stand-in, and never a crash.

#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLibrary.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = fuzz::ScratchFolder() / "audio";
  std::filesystem::create_directories(folder);
  fuzz::WriteScratch("audio/ui_click.wav", data, size);
  platform::ClipLibrary bank(platform::ClipLibrary::Files(folder));
  const auto clip = bank.Get("ui_click");
  fuzz::Check(clip != nullptr, "a bank entry always has a clip");
  fuzz::Check(clip->channels() == 1 || clip->channels() == 2, "a clip is mono or stereo");
  fuzz::Check(clip->sampleRate() > 0, "a clip has a sample rate");
  fuzz::Check(clip->samples().size() % static_cast<std::size_t>(clip->channels()) == 0, "whole frames only");
  return 0;
}
