/*
 * Builds the set of handlers that a slot passes to its banner's `SetEvents`. The banner is
 * captured weakly, because a strong pointer inside handlers that the banner itself holds would
 * keep it alive after the slot let it go.
 */
#include "ads/BannerEventLog.h"

#include <string>

#include "platform/Component.h"
#include "platform/Log.h"

platform::BannerEvents BannerEventLog(platform::Ref<platform::Component> owner,
                                      std::weak_ptr<platform::BannerView> banner) {
  using platform::Log;
  platform::BannerEvents events;
  events.loaded = [owner, banner] {
    if (!owner) return;
    // Stays "null" when the banner is already gone or has no response info.
    std::string response = "null";
    if (auto view = banner.lock()) {
      if (auto info = view->GetResponseInfo()) response = info->ToString();
    }
    Log::Info("Banner view loaded an ad with response : " + response);
  };
  events.loadFailed = [owner](const platform::AdError& error) {
    if (owner) Log::Error("Banner view failed to load an ad with error : " + error.ToString());
  };
  events.paid = [owner](const platform::AdValue& value) {
    // The amount is logged in micros, without conversion: 2500000 with USD stands for 2.5 dollars.
    if (owner) Log::Info("Banner view paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
  };
  events.impressionRecorded = [owner] {
    if (owner) Log::Info("Banner view recorded an impression.");
  };
  events.clicked = [owner] {
    if (owner) Log::Info("Banner view was clicked.");
  };
  events.fullScreenOpened = [owner] {
    if (owner) Log::Info("Banner view full screen content opened.");
  };
  events.fullScreenClosed = [owner] {
    if (owner) Log::Info("Banner view full screen content closed.");
  };
  return events;
}
