#pragma once

#include <string>
#include <vector>

#include "core/CarData.h"
#include "platform/Component.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

/// The garage: shows one car at a time with its four stat bars, lets the player browse,
/// buy a locked car with coins or unlock it with a rewarded video, and makes the owned car
/// on show the one to drive ("selectedcar").
class CarGarageManager : public platform::Component {
 public:
  /// The key of the car to drive: "selectedcar".
  static const std::string CURRENT_SELECTED_CAR;

  std::vector<core::CarData> carList;  ///< entry n is car number n, as in the car catalogue
  platform::Button* nextButton = nullptr;
  platform::Button* previousButton = nullptr;
  platform::Image* speedImage = nullptr;
  platform::Image* steerAngleImage = nullptr;
  platform::Image* brakeImage = nullptr;
  platform::Image* nosImage = nullptr;

 private:
  int currentCarIndex = 0;

 public:
  platform::Text* carPrice = nullptr;                    ///< the price of the car on show
  platform::GameObject* carPriceContainerObj = nullptr;  ///< the price block, shown for locked cars
  platform::Button* buyButton = nullptr;                 ///< inside the price block
  platform::GameObject* watchvideoAdButton = nullptr;
  platform::GameObject* playgameButton = nullptr;  ///< shown only for owned cars

  /// Stat bars and the clickability of next and previous for the car on show.
  void UpdateCarProperties();
  /// Replaces the car model on show with car `carIndex`.
  void SpawnCar(int carIndex);
  /// Owned: the play button and the selection; locked: the price and the video button.
  void CheckifCarLock(int carNumber);
  void NextCar();
  void PreviousCar();
  /// Pays the price of the car on show and unlocks it; nothing when the coins are short.
  void BuyCar();
  /// Asks for a rewarded video that unlocks the car on show.
  void WatchvideoAd();
  /// Unlocks and selects the car on show.
  void GiveReward();

  /// Number of the car on show.
  int shownCar() const { return currentCarIndex; }
  /// The car model on show, or null.
  platform::GameObject* displayedCar() const { return lastDisplayedCar; }

 protected:
  void Start() override;

 private:
  platform::GameObject* lastDisplayedCar = nullptr;
};
