/*
 * Swaps two promotion tiles by a delayed call that renews itself, started on enable and cancelled
 * on disable, and opens links with the referrer appended.
 */
#include "shell/InhouseAds.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/device/DeviceServices.h"

namespace {
constexpr const char* kReferrer = "&referrer=utm_source_quellstone";
constexpr const char* kToggle = "Toggle";
}  // namespace

void InhouseAds::OnEnable() {
  if (delay > 0) Toggle();
}

void InhouseAds::OnDisable() { CancelInvoke(kToggle); }

void InhouseAds::Toggle() {
  // Tile A's state decides both: A shown gives A hidden and B shown.
  const bool aShown = promoTileA && promoTileA->activeSelf();
  if (promoTileA) promoTileA->SetActive(!aShown);
  if (promoTileB) promoTileB->SetActive(aShown);
  if (delay > 0) Invoke(&InhouseAds::Toggle, kToggle, delay);
}

void InhouseAds::OpenUrl(const std::string& url) {
  const std::string link = url + kReferrer;
  if (!engine().device().OpenURL(link)) platform::Log::Warning("[Menu] the link was not opened: " + link);
}
