/*
 * Runs a small state machine on the input-handled event: wait for the started car, hold the gas,
 * brake, then enable the autopilot and disable itself. The gas is both a pointer call on the level
 * and the "Vertical" axis, so letting go undoes both.
 */
#include "app/WallBump.h"

#include "level/Autopilot.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/VirtualInput.h"
#include "vehicle/SimpleCarController.h"

void WallBump::OnEnable() { engine().onInputHandled.Add({this, &WallBump::Frame}); }

void WallBump::OnDisable() { engine().onInputHandled.Remove({this, &WallBump::Frame}); }

void WallBump::Frame() {
  const double now = engine().time().frameTime();
  if ((phase_ == Phase::Gas || phase_ == Phase::Brake) && !level_) {
    // The level went under the bump (a fail, a reload): let go and wait for the next car.
    engine().virtualInput().SetAxis("Vertical", 0);
    phase_ = Phase::WaitForCar;
    return;
  }
  switch (phase_) {
    case Phase::WaitForCar: {
      GameManager* level = GameManager::instance.get();
      if (!level || !level->Player()) return;
      auto* car = level->Player()->GetComponent<SimpleCarController>();
      // The car takes the pedals once it has started (it names itself the current car then).
      if (!car || SimpleCarController::instance.get() != car) return;
      // Kept before the phase changes, because Gas and Brake call through level_ after the check
      // at the top of Frame.
      level_ = level;
      level_->OnPointerDown();
      engine().virtualInput().SetAxis("Vertical", throttle);
      phase_ = Phase::Gas;
      phaseStart_ = now;
      return;
    }
    case Phase::Gas:
      // With giveUpAfter at 6, a hit at 2 s ends the gas then; without one it ends on the first
      // frame at 6 s or later.
      if (level_->currentHitIndex == 0 && now - phaseStart_ < giveUpAfter) return;
      level_->OnPointerUp();
      engine().virtualInput().SetAxis("Vertical", 0);
      level_->OnBreakPointerDown();
      phase_ = Phase::Brake;
      phaseStart_ = now;
      return;
    case Phase::Brake:
      if (now - phaseStart_ < brakeFor) return;
      level_->OnBreakPointerUp();
      HandOver();
      return;
    case Phase::Done:
      return;
  }
}

void WallBump::HandOver() {
  phase_ = Phase::Done;
  if (auto* autopilot = gameObject().GetComponent<Autopilot>()) autopilot->SetEnabled(true);
  SetEnabled(false);
}
