#pragma once

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"
#include "platform/physics/WheelSimulation.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;

/// A wheel of a rigid body, simulated with a ray cast down the suspension and forces on the
/// body: spring and damper, then tyre friction from forward and sideways slip. It sits on a
/// child object of the body; its local down axis is the suspension direction and its local
/// forward the rolling direction before steering.
///
/// Motor and brake torques act on the wheel's spin; the ground turns them into forces.
/// The spring is preloaded by the weight the wheel carries (its sprung mass), so at rest the
/// wheel sits at `targetPosition` of its travel whatever the spring rate. Below the peak of
/// the friction curve a tyre grips statically: a braked car does not creep, even on a slope.
/// Slips (WheelHit) are slip speeds in m/s, so the curves' slip values are too.
///
/// Known limits: one ray per wheel (no shape cast), so kerbs are met by the contact point
/// under the wheel's centre only; wheels ignore triggers and their own body. Slip speeds
/// make tyres grip hard at high speed (the game drives at parking speeds). A small fixed
/// rolling resistance (1.5% of the load) slows a coasting car to rest.
class WheelCollider : public Component {
 public:
  // Editor-set.
  core::Vector3 center{0, 0, 0};    ///< wheel centre at full extension, in the object's local space (m)
  float radius = 0.5f;              ///< (m)
  float mass = 20;                  ///< (kg), for the wheel's spin inertia
  float wheelDampingRate = 0.25f;   ///< spin damping (N m s)
  float suspensionDistance = 0.3f;  ///< suspension travel (m)
  /// Where the suspension and tyre forces act, measured up the wheel's up axis from the
  /// bottom of the wheel, its contact point (m); nearer the centre of mass rolls the body
  /// less.
  float forceAppPointDistance = 0;
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
  WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};

  // Set by drivers every step.
  float motorTorque = 0;  ///< (N m), positive drives forward
  float brakeTorque = 0;  ///< (N m), 0 or more
  float steerAngle = 0;   ///< (degrees) about the local up axis, positive to the right

  /// The body this wheel belongs to (on its object or the nearest parent).
  Rigidbody* attachedRigidbody() const;
  bool isGrounded() const { return grounded_; }
  /// Spin in revolutions per minute, positive rolling forward.
  float rpm() const;
  /// The share of the body's mass this wheel carries (kg), from the wheel layout around
  /// the centre of mass.
  float sprungMass() const { return sprungMass_; }
  bool GetGroundHit(WheelHit& hit) const;
  /// Wheel centre on the suspension and its rotation with steer and spin, in world space.
  void GetWorldPose(core::Vector3& position, core::Quaternion& rotation) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend void WheelSimulation::UpdateSprungMasses(Rigidbody& body, std::span<WheelCollider* const> wheels);
  friend void WheelSimulation::Step(WheelCollider& wheel, const PhysicsWorld& world, float seconds);
  bool grounded_ = false;
  float sprungMass_ = 0;
  float compression_ = 0;      // 0 fully extended .. suspensionDistance
  float spinAngle_ = 0;        // degrees
  float angularVelocity_ = 0;  // radians per second
  WheelHit hit_;
  bool registered_ = false;
};

}  // namespace platform
