/*
 * Drives the garage screen from one number, `currentCarIndex`. Start-up and the next and previous
 * clicks settle it, then `SpawnCar` swaps the model and refreshes the bars and the lock state.
 * `CheckifCarLock` turns the screen to owned or locked, and showing an owned car also saves it as
 * the car to drive. A purchase or a video reward records ownership first and then runs the same
 * check, so the buttons follow the saved data, not the click.
 */
#include "progression/CarGarageManager.h"

#include <string>

#include "ads/GoogleAdMobController.h"
#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/StoreBatch.h"
#include "platform/Transform.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CashManager.h"
#include "progression/ProgressKeys.h"
#include "progression/SavedProgress.h"
#include "progression/TopBar.h"
#include "vehicle/SimpleCarController.h"

const std::string CarGarageManager::CURRENT_SELECTED_CAR{ProgressKeys::SelectedCar.name};

namespace {

void SetShown(platform::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetFill(platform::Image* bar, float fraction) {
  if (bar) bar->SetFillAmount(fraction);
}

/// The car on show is a model: it stands still and keeps quiet. Only its drawing stays on.
void MakeDisplayModel(platform::GameObject& car) {
  // Kinematic bodies are not moved by gravity or collisions, so the model stays where it was
  // placed.
  for (platform::Rigidbody* body : car.GetComponentsInChildren<platform::Rigidbody>(true)) body->SetKinematic(true);
  for (platform::AudioSource* sound : car.GetComponentsInChildren<platform::AudioSource>(true)) {
    sound->SetEnabled(false);
  }
  if (auto* controller = car.GetComponent<SimpleCarController>()) controller->SetEnabled(false);
}

}  // namespace

void CarGarageManager::Start() {
  currentCarIndex = SavedProgress::Read(ProgressKeys::SelectedCar);
  // With 5 cars, a stored 7 becomes 0. The bad stored value is replaced too, once `CheckifCarLock`
  // finds car 0 owned and writes the selection.
  if (!carList.empty() && (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(carList.size()))) {
    platform::Log::Error("[Garage] the stored car " + std::to_string(currentCarIndex) +
                         " is not in the car list; showing car 0");
    currentCarIndex = 0;
  }
  UpdateCarProperties();
  // Car 0 is free. This has to come before `SpawnCar`, whose lock check would otherwise show it as
  // locked on a new save.
  SavedProgress::SetCarPurchased(0);
  SpawnCar(currentCarIndex);
  if (nextButton) nextButton->onClick.AddListener({this, &CarGarageManager::NextCar});
  if (previousButton) previousButton->onClick.AddListener({this, &CarGarageManager::PreviousCar});
  if (watchvideoAdButton) {
    if (auto* video = watchvideoAdButton->GetComponent<platform::Button>()) {
      video->onClick.AddListener({this, &CarGarageManager::WatchvideoAd});
    }
  }
  if (buyButton) buyButton->onClick.AddListener({this, &CarGarageManager::BuyCar});
}

void CarGarageManager::UpdateCarProperties() {
  if (carList.empty()) return;
  const int last = static_cast<int>(carList.size()) - 1;
  // The ends of the list do not wrap round: with 5 cars, previous is off at 0 and next is off at
  // 4. A single car turns both off.
  if (previousButton) previousButton->interactable = currentCarIndex != 0;
  if (nextButton) nextButton->interactable = currentCarIndex != last;
  const core::CarData& car = carList[static_cast<std::size_t>(currentCarIndex)];
  // The car's figures go to the bars unscaled, so `carList` must already hold them as fill
  // fractions.
  SetFill(speedImage, car.maxSpeed);
  SetFill(steerAngleImage, car.maxSteerAngle);
  SetFill(brakeImage, car.maxBrake);
  SetFill(nosImage, car.maxNos);
}

// Does not change `currentCarIndex`, which the bars and the price are read from, so callers move
// that first and pass the same number here.
void CarGarageManager::SpawnCar(int carIndex) {
  if (lastDisplayedCar) engine().Destroy(*lastDisplayedCar);
  // Cleared at once, so `displayedCar` gives null and not a destroyed object when the new car has
  // no prefab.
  lastDisplayedCar = nullptr;
  if (carIndex >= 0 && carIndex < static_cast<int>(carList.size())) {
    if (const core::PrefabRef& prefab = carList[static_cast<std::size_t>(carIndex)].carPrefab) {
      // On the garage's own stand, where the template was made: the origin, facing forward.
      platform::GameObject& car = engine().Instantiate(*prefab, {0, 0, 0}, core::Quaternion::identity(), &transform());
      MakeDisplayModel(car);
      lastDisplayedCar = &car;
    }
  }
  UpdateCarProperties();
  CheckifCarLock(carIndex);
}

void CarGarageManager::CheckifCarLock(int carNumber) {
  if (SavedProgress::IsCarPurchased(carNumber)) {
    SetShown(playgameButton, true);
    SetShown(watchvideoAdButton, false);
    SetShown(carPriceContainerObj, false);
    // Browsing is enough to select: stopping on an owned car saves it, while passing a locked one
    // leaves the earlier choice stored.
    SavedProgress::Write(ProgressKeys::SelectedCar, carNumber);
    return;
  }
  SetShown(carPriceContainerObj, true);
  if (carPrice && currentCarIndex >= 0 && currentCarIndex < static_cast<int>(carList.size())) {
    carPrice->text = std::to_string(carList[static_cast<std::size_t>(currentCarIndex)].carPrice);
  }
  SetShown(playgameButton, false);
  SetShown(watchvideoAdButton, true);
}

void CarGarageManager::NextCar() {
  const int last = static_cast<int>(carList.size()) - 1;
  // At the last car the index stays and the same car is spawned again. An empty list makes `last`
  // -1, so index 0 stays put.
  if (currentCarIndex < last) ++currentCarIndex;
  SpawnCar(currentCarIndex);
  platform::Log::Info("next button is clicked" + std::to_string(currentCarIndex));
  UpdateCarProperties();
}

void CarGarageManager::PreviousCar() {
  if (currentCarIndex > 0) --currentCarIndex;
  SpawnCar(currentCarIndex);
  platform::Log::Info("previous button is clicked" + std::to_string(currentCarIndex));
  UpdateCarProperties();
}

void CarGarageManager::BuyCar() {
  if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(carList.size())) return;
  const int price = carList[static_cast<std::size_t>(currentCarIndex)].carPrice;
  // The exact price is enough: 500 coins buy a car costing 500 and leave 0.
  if (CashManager::CheckCoins() < price) return;
  // Coins and car in one commit: a crash between them must not take the coins and keep
  // the car locked.
  platform::StoreBatch purchase;
  CashManager::CreditCoins(price, purchase);
  SavedProgress::SetCarPurchased(currentCarIndex, purchase);
  SavedProgress::Apply(purchase);
  // The menu's balance drops with the purchase, not at the next visit.
  TopBar::onCoinsUpdate.Raise();
  // Runs after `Apply` because it reads the ownership back from the saved progress; it then swaps
  // the price block for the play button and selects the car.
  CheckifCarLock(currentCarIndex);
}

void CarGarageManager::WatchvideoAd() {
  GoogleAdMobController* ads = GoogleAdMobController::Instance.get();
  if (!ads) return;
  // The reward may arrive after the menu has gone; then nothing is granted.
  platform::Ref<CarGarageManager> self(this);
  // The callback captures the `Ref` and not `this`, which could dangle by the time the video ends.
  ads->ShowRewardedAd([self] {
    if (self) self->GiveReward();
  });
}

void CarGarageManager::GiveReward() {
  SavedProgress::SetCarPurchased(currentCarIndex);
  CheckifCarLock(currentCarIndex);
}
