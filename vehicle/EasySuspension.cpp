/*
 * Derives spring rate, damper rate, force point and travel for each wheel from the mass that wheel
 * carries. The spring rate comes first because damper and travel are both computed from it.
 */
#include "vehicle/EasySuspension.h"

#include <cmath>

#include "core/Assert.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

void EasySuspension::Update() {
  const platform::Rigidbody* body = gameObject().GetComponent<platform::Rigidbody>();
  PARKING_ASSERT(body, "EasySuspension was put on an object without a Rigidbody; it needs one on its own object");
  if (!body) return;
  const float gravity = engine().physics().gravity().magnitude();

  for (platform::WheelCollider* wheel : gameObject().GetComponentsInChildren<platform::WheelCollider>()) {
    const float sprungMass = wheel->sprungMass();
    // Zero before the physics world has weighed the body: every rate would come out zero.
    if (sprungMass <= 0) continue;

    platform::JointSpring spring = wheel->suspensionSpring;
    const float rootOfMass = std::sqrt(sprungMass);
    // Mass times frequency squared: 300 kg at 10 gives 30000 N/m, and the damper at ratio 0.8
    // becomes 1.6 * sqrt(30000 * 300) = 4800.
    spring.spring = (rootOfMass * naturalFrequency) * (rootOfMass * naturalFrequency);
    spring.damper = 2 * dampingRatio * std::sqrt(spring.spring * sprungMass);
    wheel->suspensionSpring = spring;

    const core::Vector3 local = transform().InverseTransformPoint(wheel->transform().position());
    wheel->forceAppPointDistance = body->centerOfMass().y - local.y + wheel->radius - forceShift;

    // The test also keeps the division from hitting zero. 300 kg under 9.81 with target 0.5 and
    // rate 30000 gives about 0.196 m.
    if (spring.targetPosition > 0 && setSuspensionDistance) {
      wheel->suspensionDistance = sprungMass * gravity / (spring.targetPosition * spring.spring);
    }
  }
}
