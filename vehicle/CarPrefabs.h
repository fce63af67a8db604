#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/CarConfiguration.h"
#include "core/CarData.h"
#include "platform/ObjectTemplate.h"
#include "vehicle/CarSettings.h"

namespace platform {
class ClipLibrary;
}

/// The drivable cars made from their settings: one template per car, the car catalogue the
/// play scene picks from, and the garage's list, all in the order of data/cars.json.
///
/// A car template makes, under a root object named after the car (tag "Player", layer
/// `kCarLayer`, with a Rigidbody and a SimpleCarController whose editor-set fields are all
/// filled in):
/// - "Body": the chassis box collider and the painted lower body; "Cabin": drawn only, the
///   roof, glass, bumpers and lights;
/// - "COM": the centre-of-mass marker;
/// - "FL", "FR", "RL", "RR": the wheel colliders; "WheelFL" ... "WheelRR": the drawn
///   wheels, each a pivot the controller moves with a "Tyre": tyre and rim, axle along x;
/// - "BackLightL", "BackLightR": lens flares, dark until the car lights them;
/// - "GearShiftSound", "EngineStartSound", "HitSound", "ReverseBeep", "EngineSound";
/// - "RearCamera": the rear-view camera, looking backwards into its own render texture,
///   its camera disabled until the reverse gear switches it on;
/// - the car camera rig's points, empty objects: "CameraPos1" to "CameraPos3" (chase
///   mounts behind the car, local z negative: close, far, high), "CameraPos4" (the hood
///   mount at the driver's eyes, facing ahead), "LeftView", "RightView", "RearView" (a few
///   metres to the left, the right and in front, at roof height), "CameraLookAt" (a little
///   above the car's middle) and "HoodLookAt" (ahead of the hood mount).
/// The car's origin is on the ground under the middle of the car.
struct CarPrefabs {
  /// The layer of every object of the player's car, so cameras and queries can tell it
  /// from the course.
  static constexpr int kCarLayer = 8;
  /// The tag of the car's root and of its body (what a trigger's `other` collider sits on).
  static constexpr std::string_view kCarTag = "Player";
  /// Size of the rear-view picture (pixels).
  static constexpr int kRearViewWidth = 320;
  static constexpr int kRearViewHeight = 160;

  std::vector<std::shared_ptr<const platform::ObjectTemplate>> templates;
  core::CarConfiguration configuration;  ///< Cars[i] is templates[i]
  std::vector<core::CarData> garage;     ///< carPrefab is templates[i]

  /// Templates, catalogue and garage for these cars; clips come from `clips`.
  static CarPrefabs Build(const std::vector<CarSettings>& cars, platform::ClipLibrary& clips);
  /// The template of one car.
  static std::shared_ptr<const platform::ObjectTemplate> MakeTemplate(const CarSettings& car,
                                                                      platform::ClipLibrary& clips);
  /// Height above the car's origin of a wheel collider's object: the wheel touches the
  /// ground when its suspension rests at the target position.
  static float WheelMountHeight(const CarWheelSettings& wheels);
};
