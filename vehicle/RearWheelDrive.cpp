/*
 * Collects the wheel colliders once in Start, then each frame turns two axes and the brake flag
 * into steering, motor and brake values for them. The sign of a wheel's local z picks its role,
 * and the drawn wheels follow last.
 */
#include "vehicle/RearWheelDrive.h"

#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/WheelCollider.h"

void RearWheelDrive::Start() {
  wheels = gameObject().GetComponentsInChildren<platform::WheelCollider>();
  if (!wheelShape) return;
  for (platform::WheelCollider* wheel : wheels) {
    platform::Transform& at = wheel->transform();
    engine().Instantiate(*wheelShape, at.position(), at.rotation(), &at);
  }
}

void RearWheelDrive::Update() {
  const platform::VirtualInput& input = engine().virtualInput();
  const float vertical = input.GetAxis("Vertical");
  angle = maxAngle * input.GetAxis("Horizontal");
  torque = maxTorque * vertical;

  for (platform::WheelCollider* wheel : wheels) {
    // Measured against the wheel's direct parent; a wheel at exactly 0 neither steers nor drives.
    const float z = wheel->transform().localPosition().z;
    if (z > 0) wheel->steerAngle = angle;
    if (z < 0) {
      wheel->motorTorque = torque;
      // Without throttle the wheel is braked here; the brake button decides just below
      // whether that stands, so only a held button keeps a coasting car braked.
      if (vertical != 0) {
        wheel->brakeTorque = 0;
      } else {
        wheel->brakeTorque = brakeForce;
        wheel->motorTorque = 0;
      }
      // A held button also cancels throttle: at full input with the defaults, motor torque goes
      // from 300 to 0 and brake torque becomes 100.
      if (IsBrake) {
        wheel->brakeTorque = brakeForce;
        wheel->motorTorque = 0;
      } else {
        wheel->brakeTorque = 0;
      }
    }

    if (wheelShape && wheel->transform().childCount() > 0) {
      core::Vector3 position;
      core::Quaternion rotation;
      wheel->GetWorldPose(position, rotation);
      // The first child is taken for the drawn wheel, so another child ahead of it would be moved
      // instead.
      wheel->transform().GetChild(0)->SetPositionAndRotation(position, rotation);
    }
  }
}
