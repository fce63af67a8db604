#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

/// The three kinds of ad the network serves.
enum class AdFormat { Banner, Interstitial, Rewarded };

/// Why a load, a show or the inspector failed.
struct AdError {
  int code = 0;
  std::string message;
  /// "code 3: no fill", the text the game's log lines quote.
  std::string ToString() const { return "code " + std::to_string(code) + ": " + message; }
};

/// What the network says about the ad it served.
struct ResponseInfo {
  std::string responseId;  ///< unique per served ad
  std::string adapter;     ///< the mediation adapter that filled it
  std::string ToString() const {
    return "{ \"responseId\": \"" + responseId + "\", \"adapter\": \"" + adapter + "\" }";
  }
};

/// What an impression earned.
struct AdValue {
  long long valueMicros = 0;  ///< millionths of the currency unit
  std::string currencyCode;   ///< "USD"
};

/// What a rewarded video grants.
struct Reward {
  double amount = 0;
  std::string type;
};

/// Anchored places on the screen a banner can sit at (within the safe area).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// A banner's size in density-independent points (one point is `AdLayout::Density` pixels).
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize Banner() { return {320, 50}; }
  static constexpr AdSize MediumRectangle() { return {300, 250}; }
  friend constexpr bool operator==(AdSize, AdSize) = default;
};

/// A request for an ad. The game adds no extras.
struct AdRequest {};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
  int latencyMilliseconds = 0;
};

/// What initialisation reports: one entry per mediation adapter, by adapter name.
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;
};

/// Settings that apply to every request: the devices that get test ads.
struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
};

/// "NotReady", "Ready".
inline const char* AdapterStateName(AdapterState state) { return state == AdapterState::Ready ? "Ready" : "NotReady"; }

}  // namespace platform
