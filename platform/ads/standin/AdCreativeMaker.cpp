/*
 * Turns a served ad's number into its creative and its earnings by taking remainders against a
 * fixed table and a short run of amounts, with no state kept between calls.
 */
#include "platform/ads/standin/AdCreativeMaker.h"

#include <array>

namespace platform {
namespace {

struct Advert {
  const char* advertiser;
  const char* headline;
  const char* callToAction;
  Color background;
  Color accent;
};

const std::array<Advert, 5> kAdverts = {{
    {"Pebble Golf", "Tap to tee off", "PLAY FREE", Color{0.16f, 0.45f, 0.22f, 1}, Color{0.98f, 0.93f, 0.55f, 1}},
    {"Lantern Tea House", "Steeped slow, served warm", "ORDER NOW", Color{0.45f, 0.16f, 0.12f, 1},
     Color{1.0f, 0.78f, 0.35f, 1}},
    {"Driftwood Puzzles", "A thousand pieces of calm", "SEE MORE", Color{0.18f, 0.3f, 0.5f, 1},
     Color{0.9f, 0.95f, 1.0f, 1}},
    {"Orbit Socks", "Warm feet, any planet", "SHOP", Color{0.3f, 0.15f, 0.45f, 1}, Color{0.6f, 1.0f, 0.8f, 1}},
    {"Harbour Bikes", "Ride the coast road", "BOOK A RIDE", Color{0.9f, 0.55f, 0.15f, 1}, Color{0.1f, 0.1f, 0.15f, 1}},
}};

}  // namespace

AdCreative AdCreativeMaker::Make(std::uint64_t servedNumber) {
  const Advert& advert = kAdverts[servedNumber % kAdverts.size()];
  return {advert.advertiser, advert.headline, advert.callToAction, advert.background, advert.accent};
}

// Steps through nine amounts and then repeats: number 7 gives 1200 + 7 * 350 = 3650, and number 9
// is back at 1200. Against five adverts, a pairing comes round again after 45 ads.
AdValue AdCreativeMaker::ValueOf(std::uint64_t servedNumber) {
  return {static_cast<long long>(1200 + (servedNumber % 9) * 350), "USD"};
}

}  // namespace platform
