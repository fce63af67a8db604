#pragma once

#include <span>

namespace platform {

class PhysicsWorld;
class Rigidbody;
class WheelCollider;

/// The wheel model, run by the physics world in every fixed step before the bodies
/// integrate: suspension ray cast, spring and damper force, wheel spin from motor, brake and
/// ground, tyre friction from forward and sideways slip, all as forces and impulses on the
/// wheel's body. How it works is written up in docs/wheel-model.md.
namespace WheelSimulation {

/// Shares the body's mass among its wheels from their layout around the centre of mass
/// (the sums of mass and moment match the body's), writing each wheel's sprung mass.
void UpdateSprungMasses(Rigidbody& body, std::span<WheelCollider* const> wheels);
/// One step of one wheel.
void Step(WheelCollider& wheel, const PhysicsWorld& world, float seconds);

}  // namespace WheelSimulation

}  // namespace platform
