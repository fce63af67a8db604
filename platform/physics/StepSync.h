#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "core/Vector3.h"

namespace platform {

class BodyAssembly;
class PhysicsWorld;

/// Carries each step's state between the scene and Bullet: transforms moved by game code
/// and changed fields into Bullet before the step, the wheels' and components' forces into
/// the bodies, and the bodies' new poses back to their transforms after it. Private to
/// platform/physics/.
class StepSync {
 public:
  StepSync(BodyAssembly& assembly, btDiscreteDynamicsWorld& dynamics, const PhysicsWorld& world)
      : assembly_(assembly), dynamics_(dynamics), world_(world) {}

  /// Before the step: colliders whose fields changed are re-made, moved static colliders and
  /// moved bodies follow their transforms, and drag and gravity flags reach Bullet.
  void SyncFromTransforms(const core::Vector3& gravity);
  /// The wheels' suspension and tyres, as forces on their bodies.
  void RunWheels(float seconds);
  /// The forces gathered since the last step go to Bullet.
  void ApplyForces();
  /// After the step: the bodies' poses back to their transforms.
  void WriteBack();

 private:
  BodyAssembly& assembly_;
  btDiscreteDynamicsWorld& dynamics_;
  const PhysicsWorld& world_;
};

}  // namespace platform
