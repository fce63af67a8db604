#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Every key of the player's saved progress, with its type and its default when absent.
/// Nothing else in the game spells a key name.
namespace ProgressKeys {

struct IntKey {
  std::string_view name;
  std::int32_t defaultValue;
};

struct FloatKey {
  std::string_view name;
  float defaultValue;
};

/// Coin balance; only `CashManager` touches it.
inline constexpr IntKey Coins{"coins", 0};
/// 0-based index of the level the play scene loads; may run past the catalogue.
inline constexpr IntKey CurrentLevel{"currentlevel", 0};
/// Highest unlocked level index: levels 0 to this value can be chosen.
inline constexpr IntKey MaxUnlockedLevels{"maxunlockedLevels", 0};
/// Car number to drive, an index into both car lists.
inline constexpr IntKey SelectedCar{"selectedcar", 0};
/// Index of the camera rig last chosen in play.
inline constexpr IntKey CurrentCamera{"currentCamera", 0};
/// Music volume, as the settings slider's value.
inline constexpr FloatKey Music{"music", 0.2f};
/// Control scheme as the settings panel reads it (1: the on-screen control).
inline constexpr IntKey ControlTypeInSettings{"controlType", 1};
/// Control scheme as the car reads it (0 when absent; only 2, tilt, differs).
inline constexpr IntKey ControlTypeInCar{"controlType", 0};
/// The control type that steers by device tilt.
inline constexpr std::int32_t kTiltControlType = 2;
/// Parking sensors in reverse (beeps and distance arcs in the rear view): 1 on, 0 off.
inline constexpr IntKey ParkingSensors{"parkingSensors", 1};
/// Guide lines in the rear view that bend with the steering: 1 on, 0 off.
inline constexpr IntKey GuideLines{"guideLines", 1};

/// Ownership flags: "CarPurchased" followed by the car number in decimal, exactly 1 = owned.
inline constexpr std::string_view CarPurchasedPrefix = "CarPurchased";
inline constexpr std::int32_t CarPurchasedDefault = 0;
inline constexpr std::int32_t kOwned = 1;
std::string CarPurchased(int carNumber);

}  // namespace ProgressKeys
