#pragma once

namespace platform {
class Engine;
}
class CarCameraFollow;
class CarCameraSystem;
class CarCameraSystemHost;
class GameManager;
class OrbitCamera;
class SmoothCamera;
class ThirdPersonCamera;

/// The play scene's camera rigs, in the order the camera button cycles them.
struct PlayCameras {
  static constexpr int kChase = 0;      ///< "FollowCamera": eases in behind the car
  static constexpr int kOrbit = 1;      ///< "OrbitCamera": dragged round the car
  static constexpr int kHigh = 2;       ///< "HighCamera": above and behind, over the course
  static constexpr int kCarSystem = 3;  ///< "CarCameraSystem": chase and hood views, looks
  static constexpr int kRingOrbit = 4;  ///< "RingOrbitCamera": on rings round the car
  static constexpr int kRigCount = 5;

  CarCameraFollow* chase = nullptr;
  OrbitCamera* orbit = nullptr;
  SmoothCamera* high = nullptr;
  CarCameraSystem* carSystem = nullptr;
  CarCameraSystemHost* carSystemHost = nullptr;
  ThirdPersonCamera* ringOrbit = nullptr;

  /// Builds the five rigs and hands them to the level controller, which points them at
  /// the car when it starts.
  static PlayCameras Build(platform::Engine& engine, GameManager& level);
};
