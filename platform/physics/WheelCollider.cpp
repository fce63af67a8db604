#include "platform/physics/WheelCollider.h"

#include "core/Mathf.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void WheelCollider::OnEnable() {
  engine().physics().Add(*this);
  registered_ = true;
}

void WheelCollider::OnDisable() {
  if (!registered_) return;
  engine().physics().Remove(*this);
  registered_ = false;
  // A wheel that comes back starts from rest, off the ground until its first step.
  grounded_ = false;
  compression_ = 0;
  angularVelocity_ = 0;
  hit_ = WheelHit{};
}

Rigidbody* WheelCollider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / (2.0f * core::Mathf::PI); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(core::Vector3& position, core::Quaternion& rotation) const {
  const Transform& frame = transform();
  const core::Quaternion own = frame.rotation();
  const core::Vector3 up = own * core::Vector3::up();
  // compression_ is 0 while airborne, so this is the fully extended centre then.
  position = frame.TransformPoint(center) + up * compression_;
  rotation = own * core::Quaternion::AngleAxis(steerAngle, core::Vector3::up()) *
             core::Quaternion::AngleAxis(spinAngle_, core::Vector3::right());
}

}  // namespace platform
