/*
 * Hands state over around a physics step: scene changes go into Bullet before it and results come
 * back after it. SyncFromTransforms settles colliders and then bodies, RunWheels and ApplyForces
 * pass on the forces, and WriteBack stores the new poses. The calls belong in that order, as a
 * force gathered after ApplyForces waits for the next step. Capturing a watch marks a pose as
 * known, so only later moves count as changes.
 */
#include "platform/physics/StepSync.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"
#include "platform/physics/BodyAssembly.h"
#include "platform/physics/BulletConversions.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ScenePoses.h"
#include "platform/physics/WheelSimulation.h"

namespace platform {
namespace {

using core::Quaternion;
using core::Vector3;

// Bullet's damping keeps (1 - d)^dt of the velocity per step; this d makes our drag an
// exponential decay rate: velocity falls as exp(-drag * t).
btScalar DampingOf(float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); }

}  // namespace

void StepSync::SyncFromTransforms(const Vector3& gravity) {
  // Colliders first: a body rebuilt for a changed collider then teleports like any other.
  assembly_.ForgetNewColliders();
  assembly_.CloseGaps();
  bool staticMoved = false;
  bool changed = false;
  for (const auto& owned : assembly_.colliders()) {
    ColliderState& collider = *owned;
    if (assembly_.Resettle(collider)) {
      changed = true;
      continue;
    }
    if (collider.body || !collider.object) continue;
    const Transform& frame = collider.collider->transform();
    if (!collider.watch.Changed(frame)) continue;
    staticMoved = true;
    // Moved under a body: it is one of the body's colliders from now on.
    if (assembly_.JoinBodyAbove(collider)) {
      changed = true;
      continue;
    }
    if (frame.lossyScale() != collider.scale) {
      assembly_.Remake(collider);
      continue;
    }
    collider.object->setWorldTransform(PoseOf(frame) * collider.shape.offset);
    dynamics_.updateSingleAabb(collider.object.get());
    collider.watch.Capture(frame);
  }
  // Done before the body loop, which reads each body's centre of mass.
  if (changed) assembly_.RebuildDirtyBodies();
  // Bullet does not wake a sleeping body when a static object under it is moved.
  if (staticMoved) assembly_.WakeBodies();

  for (const auto& owned : assembly_.bodies()) {
    BodyState& body = *owned;
    body.previousPosition = body.position;
    body.previousRotation = body.rotation;
    Rigidbody& component = *body.component;
    const Transform& frame = component.transform();
    if (body.watch.Changed(frame)) {
      const Vector3 position = frame.position();
      const Quaternion rotation = frame.rotation();
      // Bullet places a body by its centre of mass: an unrotated body at (0, 1, 0) with its centre
      // at (0, -0.5, 0) goes in at (0, 0.5, 0).
      const btTransform pose = ToBullet(rotation, position + rotation * body.centerOfMass);
      body.rigid->setWorldTransform(pose);
      // A kinematic body keeps its old interpolation pose, from which Bullet derives its velocity,
      // and its previous pose, so drawing can blend the move.
      if (!body.kinematic) {
        // A teleport: no sweep from the old place, and no drawing in between.
        body.rigid->setInterpolationWorldTransform(pose);
        body.rigid->activate(true);
        body.previousPosition = position;
        body.previousRotation = rotation;
      }
      body.position = position;
      body.rotation = rotation;
      body.watch.Capture(frame);
      if (body.inWorld) dynamics_.updateSingleAabb(body.rigid.get());
      assembly_.PlaceTriggers(body);
    }
    if (body.kinematic) continue;
    if (component.drag != body.drag || component.angularDrag != body.angularDrag) {
      body.drag = component.drag;
      body.angularDrag = component.angularDrag;
      // Drag 0.5 gives d = 1 - exp(-0.5), about 0.393; over a 0.02 s step Bullet then keeps
      // 0.607^0.02, about 0.99, of the velocity.
      body.rigid->setDamping(DampingOf(body.drag), DampingOf(body.angularDrag));
    }
    if (component.useGravity != body.gravity) {
      body.gravity = component.useGravity;
      const int flags = body.rigid->getFlags();
      // The flag only stops the world from handing its gravity to the body; the gravity the body
      // already holds must be replaced too.
      body.rigid->setFlags(body.gravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
      body.rigid->setGravity(body.gravity ? ToBullet(gravity) : btVector3(0, 0, 0));
      body.rigid->activate();
    }
  }
}

void StepSync::RunWheels(float seconds) {
  for (const auto& body : assembly_.bodies()) {
    if (body->wheels.empty()) continue;
    // Shares come first, because each wheel's step reads its sprung mass for the suspension load
    // and tyre grip.
    WheelSimulation::UpdateSprungMasses(*body->component, body->wheels);
    for (WheelCollider* wheel : body->wheels) WheelSimulation::Step(*wheel, world_, seconds);
  }
}

void StepSync::ApplyForces() {
  for (const auto& body : assembly_.bodies()) {
    btRigidBody& rigid = *body->rigid;
    // Bodies without force are left alone, since activating them every step would keep them from
    // ever falling asleep.
    if (!body->kinematic && !(body->force.isZero() && body->torque.isZero())) {
      rigid.applyCentralForce(body->force);
      rigid.applyTorque(body->torque);
      rigid.activate();
    }
    // Cleared for kinematic bodies too, so forces do not pile up and burst out when one turns
    // dynamic.
    body->force.setZero();
    body->torque.setZero();
    body->stepLinearVelocity = rigid.getLinearVelocity();
    body->stepAngularVelocity = rigid.getAngularVelocity();
  }
}

void StepSync::WriteBack() {
  for (const auto& owned : assembly_.bodies()) {
    BodyState& body = *owned;
    body.rigid->clearForces();
    if (body.kinematic || !body.rigid->isActive()) continue;
    Vector3 position;
    Quaternion rotation;
    BodyAssembly::ObjectPose(body, position, rotation);
    Transform& frame = body.component->transform();
    frame.SetPositionAndRotation(position, rotation);
    body.position = position;
    body.rotation = rotation;
    // Without this the next sync would take our own write for a teleport, waking the body and
    // cancelling its interpolation.
    body.watch.Capture(frame);
    // Queries between steps see the body where it is now, not where the step began.
    if (body.inWorld) dynamics_.updateSingleAabb(body.rigid.get());
    assembly_.PlaceTriggers(body);
  }
}

}  // namespace platform
