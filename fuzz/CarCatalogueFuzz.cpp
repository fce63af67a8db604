// The car file with its garage records: every car taken, or none and one error line.

#include "fuzz/FuzzSupport.h"
#include "vehicle/CarCatalogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CarCatalogueLoad load = CarCatalogue::Parse(fuzz::AsText(data, size), "fuzz.json");
  fuzz::Check(load.ok() != load.cars.empty(), "cars come with no error, a refusal with none");
  return 0;
}
