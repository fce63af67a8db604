/*
 * Gives a component's view of its Bullet body. While state_ is set, velocities and poses are read
 * from that state and changes go to it; without it, getters fall back on stored fields or the
 * transform, setters just store, and forces are dropped. Changes to mass, kinematic flag, frozen
 * rotation or centre of mass go through the scene's RefreshBody, which waits for the end of a
 * running step. Continuous forces and torques add up in the state, whereas impulses and velocity
 * changes act on the Bullet body at once.
 */
#include "platform/physics/Rigidbody.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/BodyAssembly.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

using core::Quaternion;
using core::Vector3;

// The body's inertia tensor in world space times a vector: what turns an angular
// acceleration into a torque.
btVector3 WorldInertiaTimes(const btRigidBody& rigid, const btVector3& vector) {
  const btVector3& inverse = rigid.getInvInertiaDiagLocal();
  // Bullet keeps the inverse of the inertia, so it is inverted back: 0.5 becomes 2. An axis with
  // inverse 0 cannot be turned by torque and yields 0 here, not an infinite value.
  const btVector3 diagonal(inverse.x() != 0 ? 1 / inverse.x() : 0, inverse.y() != 0 ? 1 / inverse.y() : 0,
                           inverse.z() != 0 ? 1 / inverse.z() : 0);
  const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
  // The inertia is diagonal only in the body's own axes, so the vector is turned into them, scaled
  // per component and turned back. The transpose serves as the inverse of a rotation matrix.
  const btVector3 local = basis.transpose() * vector;
  return basis * (local * diagonal);
}

}  // namespace

void Rigidbody::OnEnable() { engine().physics().Add(*this); }
void Rigidbody::OnDisable() { engine().physics().Remove(*this); }

void Rigidbody::SetMass(float kilograms) {
  // The negated test refuses NaN as well as zero and negative masses.
  if (!(kilograms > 0)) {
    Log::Warning("[Physics] '" + gameObject().name() + "' was given a mass of " + std::to_string(kilograms) +
                 " kg; a body needs more than 0, so it keeps " + std::to_string(mass_) + " kg");
    return;
  }
  if (kilograms == mass_) return;
  mass_ = kilograms;
  if (state_) state_->scene->RefreshBody(*state_);
}

void Rigidbody::SetKinematic(bool kinematic) {
  // An unchanged value returns early, sparing the scene a needless refresh.
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (state_) state_->scene->RefreshBody(*state_);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  if (freeze == freezeRotation_) return;
  freezeRotation_ = freeze;
  if (state_) state_->scene->RefreshBody(*state_);
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  centerOfMassSet_ = true;
  if (local == centerOfMass_) return;  // the car pins the same centre every step
  centerOfMass_ = local;
  if (state_) state_->scene->RefreshBody(*state_);
}

Vector3 Rigidbody::velocity() const { return state_ ? FromBullet(state_->rigid->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(const Vector3& metresPerSecond) {
  if (!state_) {
    velocity_ = metresPerSecond;
    return;
  }
  state_->rigid->setLinearVelocity(ToBullet(metresPerSecond));
  // Setting a velocity does not wake a sleeping Bullet body, and a sleeping body would not move.
  state_->rigid->activate();
}

Vector3 Rigidbody::angularVelocity() const {
  return state_ ? FromBullet(state_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
  if (!state_) {
    angularVelocity_ = radiansPerSecond;
    return;
  }
  // The angular factor removes spin about axes on which the body may not turn.
  state_->rigid->setAngularVelocity(ToBullet(radiansPerSecond) * state_->rigid->getAngularFactor());
  state_->rigid->activate();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (state_) return FromBullet(state_->rigid->getCenterOfMassPosition());
  // The local centre is rotated and shifted with the object; the transform's scale is not applied.
  return transform().position() + transform().rotation() * centerOfMass_;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!state_ || state_->kinematic) return;
  btRigidBody& rigid = *state_->rigid;
  const btVector3 value = ToBullet(force);
  switch (mode) {
    case ForceMode::Force:
      state_->force += value;
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass makes the result independent of it: 2 m/s² on 1200 kg is collected
      // as 2400 N.
      state_->force += value * mass_;
      break;
    case ForceMode::Impulse:
      rigid.applyCentralImpulse(value);
      break;
    case ForceMode::VelocityChange:
      // Added straight to the velocity, so the mass plays no part.
      rigid.setLinearVelocity(rigid.getLinearVelocity() + value);
      break;
  }
  rigid.activate();
}

// The force is given in the object's axes and is turned into world axes once, at the time of the
// call.
void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!state_ || state_->kinematic) return;
  btRigidBody& rigid = *state_->rigid;
  const btVector3 value = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force:
      state_->torque += value;
      break;
    case ForceMode::Acceleration:
      // An angular acceleration needs the inertia tensor, which differs by axis, where a linear
      // one needs just the mass.
      state_->torque += WorldInertiaTimes(rigid, value);
      break;
    case ForceMode::Impulse:
      rigid.applyTorqueImpulse(value);
      break;
    case ForceMode::VelocityChange:
      rigid.setAngularVelocity(rigid.getAngularVelocity() + value * rigid.getAngularFactor());
      break;
  }
  rigid.activate();
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  if (!state_ || state_->kinematic) return;
  btRigidBody& rigid = *state_->rigid;
  // Measured from the centre of mass, not the object's origin: a force whose line passes through
  // that centre causes no spin.
  const btVector3 arm = ToBullet(worldPoint) - rigid.getCenterOfMassPosition();
  btVector3 value = ToBullet(force);
  switch (mode) {
    case ForceMode::Acceleration:
      // Scaled by mass, an acceleration becomes a force and takes the same path.
      value *= mass_;
      [[fallthrough]];
    case ForceMode::Force:
      state_->force += value;
      // An arm of (0,0,2) and a force of (10,0,0) add a torque of (0,20,0).
      state_->torque += arm.cross(value);
      break;
    case ForceMode::VelocityChange:
      // Likewise, a velocity change times mass is an impulse; applied off centre it also changes
      // the spin.
      value *= mass_;
      [[fallthrough]];
    case ForceMode::Impulse:
      rigid.applyImpulse(value, arm);
      break;
  }
  rigid.activate();
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  if (state_) {
    const btRigidBody& rigid = *state_->rigid;
    // Bullet expects the point relative to the centre of mass, in world axes.
    return FromBullet(rigid.getVelocityInLocalPoint(ToBullet(worldPoint) - rigid.getCenterOfMassPosition()));
  }
  // The same rule by hand: the spin adds its cross product with the arm. Turning at (0,2,0) rad/s,
  // a point 3 m along x gains (0,0,-6) m/s.
  return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
  if (!state_) return transform().position();
  Vector3 at;
  Quaternion turn;
  // Bullet's body frame sits at the centre of mass, so its origin is not in general the object's
  // position; ObjectPose supplies the object's own pose.
  BodyAssembly::ObjectPose(*state_, at, turn);
  return at;
}

Quaternion Rigidbody::rotation() const {
  if (!state_) return transform().rotation();
  Vector3 at;
  Quaternion turn;
  BodyAssembly::ObjectPose(*state_, at, turn);
  return turn;
}

Vector3 Rigidbody::interpolatedPosition(float alpha) const {
  if (!state_) return transform().position();
  if (interpolation == RigidbodyInterpolation::None) return state_->position;
  // Blends the poses stored in the state: from x = 2 to x = 4, an alpha of 0.25 gives 2.5. Without
  // interpolation the newer stored pose is returned whatever alpha is.
  return Vector3::Lerp(state_->previousPosition, state_->position, alpha);
}

Quaternion Rigidbody::interpolatedRotation(float alpha) const {
  if (!state_) return transform().rotation();
  if (interpolation == RigidbodyInterpolation::None) return state_->rotation;
  return Quaternion::Slerp(state_->previousRotation, state_->rotation, alpha);
}

// False for a body without state and for a kinematic one, even if Bullet has it inactive.
bool Rigidbody::IsSleeping() const { return state_ && !state_->kinematic && !state_->rigid->isActive(); }

void Rigidbody::WakeUp() {
  // The argument forces activation, which Bullet otherwise skips for static and kinematic bodies.
  if (state_) state_->rigid->activate(true);
}

}  // namespace platform
