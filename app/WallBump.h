#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

class Autopilot;
class GameManager;

/// The first seconds of the frame-smoothness run: holds the gas pedal through the level
/// controller's relay, as a player's finger would, until the car hits the barrier ahead (or
/// `giveUpAfter` passes), stands on the brake for a moment, then hands the car to the
/// autopilot on the same object, which backs it into the bay.
class WallBump : public platform::Component {
 public:
  double giveUpAfter = 6;  ///< game time from the car's start to hand over without a hit (s)
  double brakeFor = 0.5;   ///< standing on the brake after the hit (s)
  float throttle = 1.0f;   ///< the "Vertical" axis while the pedal is held, as the on-screen pedal sets it

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class Phase { WaitForCar, Gas, Brake, Done };
  void Frame();
  void HandOver();

  Phase phase_ = Phase::WaitForCar;
  platform::Ref<GameManager> level_;  // empty once the level is removed
  double phaseStart_ = 0;
};
