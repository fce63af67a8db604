/*
 * Keeps a star rating in step with its lit and grey images, and sends high ratings to the store
 * listing. Start preselects the fifth star, Starsclick replaces the choice, and RateNow acts on
 * the latest one before hiding the panel.
 */
#include "shell/Rate.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/ui/Image.h"
#include "shell/StoreListing.h"

namespace {
/// Ratings above this open the store listing; lower ones only close the panel.
constexpr int kLowestStoreRating = 4;
}  // namespace

void Rate::Start() { Starsclick(4); }

// `n` counts from 0: a press on the third star passes 2, which stores a rating of 3 and lights
// stars 0 to 2.
void Rate::Starsclick(int n) {
  StarsCount = n + 1;
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
    platform::Image* image = stars[i] ? stars[i]->GetComponent<platform::Image>() : nullptr;
    if (!image) continue;
    const SpriteLook& look = i <= n ? starimg : Starimggray;
    image->sprite = look.sprite;
    image->color = look.color;
  }
}

void Rate::Ratebtn() {
  if (RatePanel) RatePanel->SetActive(true);
}

void Rate::RateNow() {
  if (StarsCount >= kLowestStoreRating) {
    const std::string url = StoreListingUrl(storeHost, engine().device().applicationIdentifier());
    if (!engine().device().OpenURL(url)) platform::Log::Warning("[Menu] the link was not opened: " + url);
  }
  if (RatePanel) RatePanel->SetActive(false);
}

void Rate::RateNO() {
  if (RatePanel) RatePanel->SetActive(false);
}
