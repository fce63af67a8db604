#pragma once

#include "ads/AdSettings.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

/// Builds the ad coordinator's root object "GoogleAdMobController", inactive: the five
/// slot controllers, `TestAds` and the coordinator on it, the coordinator wired to them and
/// given `settings`. Whoever brings the ads up (the boot scene, or the app for a run that starts past it)
/// activates it; the coordinator then keeps it across every scene load.
platform::GameObject& CreateAdCoordinatorObject(platform::Engine& engine, const AdSettings& settings);
