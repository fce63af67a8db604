#pragma once

#include "soak/MenuFinger.h"

/// Opens the garage from the main menu and walks through the cars from the first to the
/// last, pressing BUY on every locked car it passes (the game itself refuses one the coins
/// do not cover).
class GarageBuyer final : public MenuFinger {
 protected:
  bool Next(platform::Engine& engine, std::vector<SessionStep>& out) override;

 private:
  int shownCar_ = -1;   ///< the car whose BUY was tried
  int idleFrames_ = 0;  ///< frames at the last car with nothing left to press
  int waitFrames_ = 0;
};
