#pragma once

#include "core/Vector2.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class CarCameraSystem;
class GameManager;

/// Sets the car camera rig up once the level's car has spawned: finds the car's mount
/// points by name and calls `CarCameraSystem::InIt` with them. A car without one of them
/// is named in one log line and the rig stays idle.
///
/// While the rig is the one on screen, a barrier hit jolts it: a short shake with a
/// field-of-view blast riding on it. Before the car is removed at the end of the level, a
/// camera riding on its hood mount is taken back onto the rig, where it was.
class CarCameraSystemHost : public platform::Component {
 public:
  CarCameraSystem* rig = nullptr;
  /// Index of the rig in the level controller's `cameras`: the jolt shows only there.
  int cameraIndex = 3;

  // The jolt of a barrier hit. The blast ends before the shake does: it only moves while a
  // shake runs, and would otherwise be left standing raised.
  core::Vector2 hitShakes{3, 3};
  float hitShakeSeconds = 0.6f;
  core::Vector2 hitShakeSpeed{1.5f, 1};
  float hitBlastDegrees = 8;
  float hitBlastSeconds = 0.5f;

  bool Hosting() const { return hosting_; }
  bool Idle() const { return idle_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void SetUp(GameManager& level);
  void OnBarrierHit();
  void OnCarRemoving();

  platform::Ref<GameManager> level_;
  bool hosting_ = false;  // InIt has run for this level's car
  bool idle_ = false;     // the car lacks a mount: nothing more to do
  double shakeEndsAt_ = -1;
};
