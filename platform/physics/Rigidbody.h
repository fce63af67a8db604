#pragma once

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/physics/ForceMode.h"

namespace platform {

class PhysicsWorld;
struct BodyState;  // the physics world's own record of this body

/// Rigid body interpolation for drawing between physics steps.
enum class RigidbodyInterpolation { None, Interpolate };

/// A rigid body simulated by the physics world. Its colliders are the collider components on
/// its object and on children that have no body of their own.
///
/// Forces added between steps are applied in the next step. The body's pose is written back
/// to its transform after every step; moving the transform from code teleports the body.
class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  /// Refused (kept) when not above 0.
  void SetMass(float kilograms);
  float drag = 0;             ///< linear damping (1/s)
  float angularDrag = 0.05f;  ///< angular damping (1/s)
  bool useGravity = true;

  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  core::Vector3 velocity() const;  ///< (m/s)
  void SetVelocity(const core::Vector3& metresPerSecond);
  core::Vector3 angularVelocity() const;  ///< (radians/s)
  void SetAngularVelocity(const core::Vector3& radiansPerSecond);

  /// Centre of mass in the body's local space (metres). Settable every step; until it is
  /// set, it is the volume-weighted centre of the body's solid colliders.
  core::Vector3 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const core::Vector3& local);
  core::Vector3 worldCenterOfMass() const;

  void AddForce(const core::Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const core::Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const core::Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const core::Vector3& force, const core::Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  /// Velocity of a world point moving with the body (m/s).
  core::Vector3 GetPointVelocity(const core::Vector3& worldPoint) const;

  /// The body's pose in the simulation (the transform's, between steps).
  core::Vector3 position() const;
  core::Quaternion rotation() const;
  /// Pose for drawing, between the last two steps when interpolating.
  core::Vector3 interpolatedPosition(float alpha) const;
  core::Quaternion interpolatedRotation(float alpha) const;

  bool IsSleeping() const;
  void WakeUp();

  /// The world's record (null while the body is not live).
  BodyState* state() const { return state_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class BodyAssembly;
  float mass_ = 1;
  bool kinematic_ = false;
  bool freezeRotation_ = false;
  core::Vector3 centerOfMass_{0, 0, 0};
  // Until set, the centre of mass follows the colliders (volume-weighted centre).
  bool centerOfMassSet_ = false;
  // Velocities given while the body is not in the world; it starts with them.
  core::Vector3 velocity_{0, 0, 0};
  core::Vector3 angularVelocity_{0, 0, 0};
  BodyState* state_ = nullptr;
};

}  // namespace platform
