#pragma once

#include <string>

#include "core/Vector3.h"
#include "platform/Color.h"
#include "vehicle/CarBodyStyle.h"

/// The wheels of one car: where they sit, how big they are, how they spring and grip.
///
/// Positions are in the car's local space: x right, y up, z forward, with the origin on
/// the ground under the middle of the car when it rests on its wheels.
struct CarWheelSettings {
  float trackWidth = 1.5f;          ///< distance between the left and right wheel centres (m)
  float frontAxleZ = 1.2f;          ///< front axle, forward of the origin (m)
  float rearAxleZ = -1.2f;          ///< rear axle, behind the origin (m)
  float radius = 0.32f;             ///< (m)
  float width = 0.22f;              ///< tyre width, for the drawn wheel only (m)
  float mass = 20;                  ///< one wheel, for its spin inertia (kg)
  float suspensionDistance = 0.2f;  ///< suspension travel (m)
  float spring = 35000;             ///< spring rate (N/m)
  float damper = 4500;              ///< damper rate (N s/m)
  float targetPosition = 0.5f;      ///< rest point along the travel, 0 extended to 1 compressed
  float forceAppPointDistance = 0;  ///< where the wheel forces act, up from the wheel's rest (m)
  float forwardStiffness = 1;       ///< grip along the rolling direction (factor)
  float sidewaysStiffness = 1;      ///< grip across the wheel (factor)
};

/// The car controller's editor-set tuning. Optional values keep the controller's own
/// defaults when the data leaves them out.
struct CarDriveSettings {
  float motarForce = 0;              ///< base motor torque per rear wheel at full input (N m)
  float breakForce = 0;              ///< brake torque per wheel while braking (N m)
  float maxSteeringAngle = 0;        ///< front wheel angle at full steering (degrees)
  float breakLightIntensity = 0.5f;  ///< brightness of a lit back light (0 to 1)
  float downForce = 25;              ///< down force per km/h of speed (N)
  float maxEngineRPM = 700;          ///< the engine term approached while the gas is held (N m)
  float maxSpeed = 30;               ///< speed cap (km/h)
};

/// What the garage shows for a car: the bars' fill fractions (0 to 1) and the price.
struct CarGarageSettings {
  float maxSpeed = 1;
  float maxSteerAngle = 1;
  float maxBrake = 1;
  float maxNos = 1;
  int carPrice = 6000;  ///< (coins)
};

/// One car of the catalogue as read from data/cars.json, checked and ready to build.
struct CarSettings {
  std::string name;

  core::Vector3 bodySize{1.7f, 0.6f, 4.0f};      ///< chassis box, the car's collider (m)
  core::Vector3 bodyCenter{0, 0.6f, 0};          ///< middle of the chassis box (m)
  float bodyMass = 1200;                         ///< (kg)
  core::Vector3 centerOfMass{0, 0.4f, 0.1f};     ///< the "COM" marker, low and a little forward (m)
  CarBodyStyle bodyStyle = CarBodyStyle::Sedan;  ///< the drawn body's outline

  core::Vector3 cabinSize{1.5f, 0.5f, 2.0f};   ///< drawn only (m)
  core::Vector3 cabinCenter{0, 1.15f, -0.2f};  ///< (m)

  CarWheelSettings wheels;
  CarDriveSettings drive;

  platform::Color bodyColor = platform::Color::red();     ///< the paint
  platform::Color cabinColor = platform::Color::gray();   ///< the roof and pillars
  platform::Color wheelColor = platform::Color::black();  ///< the tyres

  CarGarageSettings garage;
};
