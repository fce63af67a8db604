#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ads/BannerView.h"

/// The handlers both banner slots register: one log line per event. `owner` is the slot;
/// once it is gone nothing is written, so a late event never touches a removed slot.
platform::BannerEvents BannerEventLog(platform::Ref<platform::Component> owner,
                                      std::weak_ptr<platform::BannerView> banner);
