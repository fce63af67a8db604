#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class GameManager;

/// What the camera on screen saw of the car at the end of a level.
struct CameraSight {
  int camera = -1;           ///< index of the rig on screen
  bool chaseView = false;    ///< a view that follows behind the car (the chase rig, the car rig's chase views)
  bool blocked = false;      ///< a barrier lies on the line from the car to the camera
  std::string blocker;       ///< the first such barrier's name
  float cameraDistance = 0;  ///< from the car's look-at point to the camera (m)
};

/// A check for scripted runs: just before the level controller removes the car at the
/// end of a level (the car parked, the camera settled), looks along the line from the car
/// to the camera on screen for barriers, and reports what it found.
class CameraSightCheck : public platform::Component {
 public:
  std::function<void(const CameraSight&)> onChecked;

  /// The line from the car's look-at point (or its origin) to the camera of rig
  /// `camera`, against the course's barriers.
  static CameraSight Look(GameManager& level, int camera);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void OnCarRemoving();

  platform::Ref<GameManager> level_;
};
