#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/Vector3.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Rigidbody;
class WheelCollider;

/// Options of a ray or line cast.
struct RaycastQuery {
  std::uint32_t layerMask = Layers::kDefaultRaycastLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
  /// Colliders of this body are not hit (a wheel looking for the ground under its car).
  const Rigidbody* ignoreBody = nullptr;
};

/// The physics world, on Bullet. No Bullet type leaves `platform/physics/`.
///
/// Each fixed step (`Step`): wheels apply their suspension and tyre forces, the world
/// integrates, bodies' poses go back to their transforms, and contacts are gathered. Each
/// beginning of contact between two colliders (and each trigger enter) is reported once:
/// a touch that flickers off for a step or two does not begin again. `DispatchContacts`
/// then calls `OnCollisionEnter` / `OnTriggerEnter` on the components of both objects (the
/// collider's object and, when different, its body's object).
///
/// While a step runs the world is locked: adding or removing bodies and colliders is
/// deferred to the step's end, with a log line.
class PhysicsWorld {
 public:
  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  core::Vector3 gravity() const;
  void SetGravity(const core::Vector3& metresPerSecondSquared);
  /// Whether queries report triggers when they do not say (on by default).
  bool queriesHitTriggers = true;

  void Step(float seconds);
  void DispatchContacts();
  bool locked() const;

  /// The first hit along the ray within `maxDistance`.
  bool Raycast(const core::Vector3& origin, const core::Vector3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(), const RaycastQuery& query = {}) const;
  /// The first hit from `start` toward `end`.
  bool Linecast(const core::Vector3& start, const core::Vector3& end, RaycastHit& hit,
                const RaycastQuery& query = {}) const;
  /// Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const core::Vector3& origin, const core::Vector3& direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     const RaycastQuery& query = {}) const;

  // Registration, by the components themselves when they go live or stop.
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);

  int bodyCount() const;
  int colliderCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
