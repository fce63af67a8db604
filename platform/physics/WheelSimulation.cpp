#include "platform/physics/WheelSimulation.h"

#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

// How the model works, and why, is in docs/wheel-model.md.

namespace platform {
namespace {

using core::Quaternion;
using core::Vector3;
namespace Mathf = core::Mathf;

/// Part of the normal load that resists rolling, as a constant torque against the spin: a
/// coasting car slows down and comes to rest instead of rolling on for ever.
constexpr float kRollingResistance = 0.015f;
/// How much more the ground point of a car moves under a tyre's pull than its mass share
/// alone suggests: the pull also rolls and pitches the body about its centre of mass (about
/// twice as much across a box-shaped car, four times for a tall one). Ending the slip a tyre
/// carries in as if the point moved with the share alone would overshoot and rock the car
/// from side to side; taking it as three times as mobile settles it within a few steps for
/// any body whose point moves up to six times as far. What this step itself adds (gravity,
/// the suspension, the motor, the brake) moves the whole car evenly and is ended in full, so
/// a held car does not creep.
constexpr float kGroundPointMobility = 3.0f;
/// Floor on the spin inertia, so a wheel of no mass still has a spin to integrate (kg m²).
constexpr float kMinSpinInertia = 1e-4f;

/// An impulse that reduces a slip, and the grip (impulse) that bounded it.
struct TyreImpulse {
  float impulse = 0;
  float limit = 0;
};

/// The tyre's impulse along one direction. `carried` is the slip the tyre came into the step
/// with, `added` what this step adds to it; `mobile` and `even` are how much the slip
/// changes per unit of impulse for the carried part (with the body's turning) and the added
/// part (the car moving as a whole). The impulse that ends the slip is taken whole while the
/// curve's peak grip times `loadImpulse` (normal load times the step) allows; else the tyre
/// slides with the grip the curve gives at the slip left over.
TyreImpulse SolveTyre(float carried, float added, float mobile, float even, float loadImpulse,
                      const WheelFrictionCurve& curve) {
  const float peak = Mathf::Abs(curve.extremumValue * curve.stiffness) * loadImpulse;
  const float stick = carried / mobile + added / even;
  if (Mathf::Abs(stick) <= peak) return {stick, peak};
  const float left = Mathf::Max(0.0f, Mathf::Abs(carried + added) - peak * even);
  // Below the extremum the curve still rises, but a tyre that slides through it has the
  // peak on offer: the grip only falls off once the slip passes the extremum.
  const float grip = left <= curve.extremumSlip ? peak : Mathf::Abs(curve.Evaluate(left)) * loadImpulse;
  return {stick < 0 ? -grip : grip, grip};
}

/// Spin with no ground under the wheel: motor, damping, then the brake toward rest.
float SpinFree(const WheelCollider& wheel, float omega, float inertia, float brakeImpulse, float seconds) {
  omega += seconds * wheel.motorTorque / inertia;
  omega /= 1.0f + seconds * Mathf::Max(0.0f, wheel.wheelDampingRate) / inertia;
  const float brakeChange = brakeImpulse / inertia;
  if (Mathf::Abs(omega) <= brakeChange) return 0.0f;
  return omega - (omega > 0 ? brakeChange : -brakeChange);
}

/// A wheel's position seen from above in its body's frame (x right, z forward, metres).
void LayoutPosition(const WheelCollider& wheel, const Quaternion& toBody, const Vector3& bodyOrigin, float& x,
                    float& z) {
  const Vector3 local = toBody * (wheel.transform().TransformPoint(wheel.center) - bodyOrigin);
  x = local.x;
  z = local.z;
}

}  // namespace

namespace WheelSimulation {

// Minimum-norm shares: among all ways of splitting the mass with the right total and the
// right moments about the centre of mass, the one closest to an even split. Measured from
// the wheels' own centroid the answer is m_i = M / n + M * p_i . S^-1 d, with p_i the
// wheel's offset, S the layout's second moment and d the centre of mass's offset. Wheels in
// a line (a bike) balance along the line only; negative shares (centre of mass outside the
// wheels) are cut to 0 and the rest scaled back to the full mass.
void UpdateSprungMasses(Rigidbody& body, std::span<WheelCollider* const> wheels) {
  if (wheels.empty()) return;
  const Transform& frame = body.transform();
  const Quaternion toBody = Quaternion::Inverse(frame.rotation());
  const Vector3 origin = frame.position();
  const float count = static_cast<float>(wheels.size());

  float meanX = 0;
  float meanZ = 0;
  for (const WheelCollider* wheel : wheels) {
    float x, z;
    LayoutPosition(*wheel, toBody, origin, x, z);
    meanX += x;
    meanZ += z;
  }
  meanX /= count;
  meanZ /= count;

  float sxx = 0;
  float sxz = 0;
  float szz = 0;
  for (const WheelCollider* wheel : wheels) {
    float x, z;
    LayoutPosition(*wheel, toBody, origin, x, z);
    x -= meanX;
    z -= meanZ;
    sxx += x * x;
    sxz += x * z;
    szz += z * z;
  }

  const Vector3 com = body.centerOfMass();
  const float dx = com.x - meanX;
  const float dz = com.z - meanZ;
  float bx = 0;  // S^-1 d (or its pseudo-inverse)
  float bz = 0;
  const float trace = sxx + szz;
  const float det = sxx * szz - sxz * sxz;
  if (trace > 1e-12f && det > 1e-6f * trace * trace) {
    bx = (szz * dx - sxz * dz) / det;
    bz = (sxx * dz - sxz * dx) / det;
  } else if (trace > 1e-12f) {
    // All wheels on one line: S = trace * e e^T along that line.
    float ex = sxx >= szz ? sxx : sxz;
    float ez = sxx >= szz ? sxz : szz;
    const float length = Mathf::Sqrt(ex * ex + ez * ez);
    ex /= length;
    ez /= length;
    const float along = (ex * dx + ez * dz) / trace;
    bx = ex * along;
    bz = ez * along;
  }

  const float mass = body.mass();
  float total = 0;
  for (WheelCollider* wheel : wheels) {
    float x, z;
    LayoutPosition(*wheel, toBody, origin, x, z);
    const float share = mass / count + mass * (bx * (x - meanX) + bz * (z - meanZ));
    wheel->sprungMass_ = Mathf::Max(0.0f, share);
    total += wheel->sprungMass_;
  }
  if (total > 0 && total != mass) {
    const float scale = mass / total;
    for (WheelCollider* wheel : wheels) wheel->sprungMass_ *= scale;
  }
}

void Step(WheelCollider& wheel, const PhysicsWorld& world, float seconds) {
  if (seconds <= 0) return;
  const Transform& frame = wheel.transform();
  const Quaternion own = frame.rotation();
  const Vector3 up = own * Vector3::up();
  const float travel = Mathf::Max(0.0f, wheel.suspensionDistance);
  const float radius = Mathf::Max(0.0f, wheel.radius);
  const float inertia = Mathf::Max(0.5f * wheel.mass * radius * radius, kMinSpinInertia);
  const float brakeTorque = Mathf::Max(0.0f, wheel.brakeTorque);
  Rigidbody* body = wheel.attachedRigidbody();

  RaycastQuery query;
  query.triggers = QueryTriggerInteraction::Ignore;
  query.ignoreBody = body;
  RaycastHit ground;
  const Vector3 top = frame.TransformPoint(wheel.center) + up * travel;
  if (!world.Raycast(top, -up, ground, travel + radius, query)) {
    wheel.grounded_ = false;
    wheel.compression_ = 0;
    wheel.hit_ = WheelHit{};
    wheel.angularVelocity_ = SpinFree(wheel, wheel.angularVelocity_, inertia, brakeTorque * seconds, seconds);
    wheel.spinAngle_ = Mathf::Repeat(wheel.spinAngle_ + wheel.angularVelocity_ * seconds * Mathf::Rad2Deg, 360.0f);
    return;
  }

  const float compression = Mathf::Clamp(travel + radius - ground.distance, 0.0f, travel);
  wheel.grounded_ = true;
  wheel.compression_ = compression;

  const Vector3 normal = ground.normal;
  const Vector3 rolling = own * (Quaternion::AngleAxis(wheel.steerAngle, Vector3::up()) * Vector3::forward());
  const Vector3 forwardDir = Vector3::ProjectOnPlane(rolling, normal).normalized();
  const Vector3 sidewaysDir = Vector3::Cross(normal, forwardDir);
  WheelHit& hit = wheel.hit_;
  hit.collider = ground.collider;
  hit.point = ground.point;
  hit.normal = normal;
  hit.forwardDir = forwardDir;
  hit.sidewaysDir = sidewaysDir;

  // A body that does not move under forces (none, kinematic, asleep and not driven) gets
  // no forces; its wheels keep their place on the ground and stop turning.
  const bool simulated = body && !body->isKinematic();
  if (simulated && body->IsSleeping()) {
    if (wheel.motorTorque == 0) {
      wheel.angularVelocity_ = 0;
      hit.forwardSlip = 0;
      hit.sidewaysSlip = 0;
      return;
    }
    body->WakeUp();
  }
  if (!simulated) {
    hit.force = 0;
    hit.forwardSlip = 0;
    hit.sidewaysSlip = 0;
    wheel.angularVelocity_ = SpinFree(wheel, wheel.angularVelocity_, inertia, brakeTorque * seconds, seconds);
    wheel.spinAngle_ = Mathf::Repeat(wheel.spinAngle_ + wheel.angularVelocity_ * seconds * Mathf::Rad2Deg, 360.0f);
    return;
  }

  // Contact velocity relative to what the wheel stands on.
  Vector3 velocity = body->GetPointVelocity(ground.point);
  Rigidbody* under = ground.rigidbody != body ? ground.rigidbody : nullptr;
  if (under) velocity -= under->GetPointVelocity(ground.point);

  // Suspension.
  const Vector3 gravity = world.gravity();
  const JointSpring& spring = wheel.suspensionSpring;
  const float sprungWeight = wheel.sprungMass_ * Mathf::Max(0.0f, -Vector3::Dot(gravity, up));
  const float compressionSpeed = -Vector3::Dot(velocity, up);
  const float fromRest = compression - Mathf::Clamp01(spring.targetPosition) * travel;
  const float load = Mathf::Max(0.0f, sprungWeight + spring.spring * fromRest + spring.damper * compressionSpeed);
  hit.force = load;

  // The mass this wheel moves along the ground: its sprung share, or when no share has been
  // worked out, the mass its load holds up.
  const float gravityLength = gravity.magnitude();
  float share = wheel.sprungMass_;
  if (share <= 0 && gravityLength > 0) share = load / gravityLength;

  const float speedForward = Vector3::Dot(velocity, forwardDir);
  const float speedSideways = Vector3::Dot(velocity, sidewaysDir);
  const float spinBefore = wheel.angularVelocity_;
  float omega = spinBefore + seconds * wheel.motorTorque / inertia;
  omega /= 1.0f + seconds * Mathf::Max(0.0f, wheel.wheelDampingRate) / inertia;
  const float brakeImpulse = (brakeTorque + kRollingResistance * load * radius) * seconds;

  float forwardImpulse = 0;  // on the body along forwardDir (N s)
  float sideImpulse = 0;     // on the body along sidewaysDir (N s)
  if (share > 0 && forwardDir != Vector3::zero()) {
    // The pull along the ground this step from gravity and this wheel's own suspension.
    const Vector3 pull = (gravity + up * (load / share)) * seconds;
    const float pullForward = Vector3::Dot(pull, forwardDir);
    const float pullSideways = Vector3::Dot(pull, sidewaysDir);
    const float loadImpulse = load * seconds;
    const float bodyEven = 1.0f / share;
    const float bodyMobile = kGroundPointMobility / share;
    const float wheelCompliance = radius * radius / inertia;

    // Can the brake hold the wheel still while the tyre holds the car? Forward slip is
    // spin * radius - ground speed; a still wheel has only the ground speed.
    const TyreImpulse held =
        SolveTyre(-speedForward, -pullForward, bodyMobile, bodyEven, loadImpulse, wheel.forwardFriction);
    const float holding = held.impulse * radius - inertia * omega;
    TyreImpulse forward = held;
    const bool locked = Mathf::Abs(holding) <= brakeImpulse;
    if (locked) {
      omega = 0;
    } else {
      omega += (holding > 0 ? brakeImpulse : -brakeImpulse) / inertia;
      forward = SolveTyre(spinBefore * radius - speedForward, (omega - spinBefore) * radius - pullForward,
                          bodyMobile + wheelCompliance, bodyEven + wheelCompliance, loadImpulse, wheel.forwardFriction);
      omega -= forward.impulse * radius / inertia;
    }
    const TyreImpulse sideways =
        SolveTyre(speedSideways, pullSideways, bodyMobile, bodyEven, loadImpulse, wheel.sidewaysFriction);
    forwardImpulse = forward.impulse;
    sideImpulse = -sideways.impulse;

    // Friction ellipse: a tyre that brakes hard or drives hard has less grip to turn with.
    const float forwardUse = forward.limit > 0 ? forward.impulse / forward.limit : 0.0f;
    const float sideUse = sideways.limit > 0 ? sideways.impulse / sideways.limit : 0.0f;
    const float use = forwardUse * forwardUse + sideUse * sideUse;
    if (use > 1.0f) {
      const float scale = 1.0f / Mathf::Sqrt(use);
      // The part of the ground's pull the tyre could not pass on stays in the spin; a locked
      // wheel's brake takes it.
      if (!locked) omega += forwardImpulse * (1.0f - scale) * radius / inertia;
      forwardImpulse *= scale;
      sideImpulse *= scale;
    }
  } else {
    omega = SpinFree(wheel, wheel.angularVelocity_, inertia, brakeImpulse, seconds);
  }

  wheel.angularVelocity_ = omega;
  wheel.spinAngle_ = Mathf::Repeat(wheel.spinAngle_ + omega * seconds * Mathf::Rad2Deg, 360.0f);
  hit.forwardSlip = omega * radius - speedForward;
  hit.sidewaysSlip = speedSideways;

  const Vector3 force = up * load + (forwardDir * forwardImpulse + sidewaysDir * sideImpulse) / seconds;
  const Vector3 at = ground.point + up * wheel.forceAppPointDistance;
  body->AddForceAtPosition(force, at);
  if (under && !under->isKinematic()) under->AddForceAtPosition(-force, ground.point);
}

}  // namespace WheelSimulation
}  // namespace platform
