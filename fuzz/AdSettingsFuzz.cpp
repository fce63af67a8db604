// The ad settings: a bad file falls back to test ads, never to a half-read production set.

#include "ads/AdSettings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const AdSettingsLoad load = AdSettingsFile::Parse(fuzz::AsText(data, size), "fuzz.json");
  if (!load.ok()) fuzz::Check(load.settings.testAds, "a refused file keeps test ads");
  return 0;
}
