#include "soak/GarageBuyer.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "progression/CarGarageManager.h"
#include "shell/MainMenuManager.h"

namespace {

constexpr int kIdleFramesAtTheEnd = 30;
constexpr int kFramesAfterAPress = 2;

bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

}  // namespace

bool GarageBuyer::Next(platform::Engine& engine, std::vector<SessionStep>& out) {
  // A press is down for a frame and up the next; the screen answers after that.
  if (waitFrames_ > 0) {
    --waitFrames_;
    return true;
  }
  MainMenuManager* menu = MainMenuManager::instance.get();
  if (!Shown(menu->garageCanvas)) {
    if (Press(engine, "PlayButton", out)) waitFrames_ = kFramesAfterAPress;
    return true;
  }
  const auto* garage = engine.FindObjectOfType<CarGarageManager>();
  if (!garage) return true;
  const int car = garage->shownCar();
  if (car != shownCar_) {
    // BUY is pressable only on a locked car; one press, since the game leaves it there
    // when the coins fall short.
    if (Press(engine, "BuyCar", out)) waitFrames_ = kFramesAfterAPress;
    shownCar_ = car;
    idleFrames_ = 0;
    return true;
  }
  // The last car's arrow stays under the finger but does nothing.
  const bool last = car + 1 >= static_cast<int>(garage->carList.size());
  if (!last && Press(engine, "CarNext", out)) {
    waitFrames_ = kFramesAfterAPress;
    return true;
  }
  return ++idleFrames_ < kIdleFramesAtTheEnd;
}
