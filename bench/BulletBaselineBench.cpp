// The yardstick for our physics world: the same kind of parking course in plain Bullet, with
// Bullet's own ray-cast vehicle. This is the one file outside platform/physics/ that talks
// to Bullet directly; it measures what Bullet itself costs, so BM_CarCourseStep can be held
// against it.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace {

// The course, laid out like BM_CarCourseStep's: a lane between two rows of 30 barriers
// (0.5 x 1 x 2 m), the parking spot just past the lane's end.
constexpr int kBarriersPerRow = 30;
constexpr btScalar kBarrierSpacing = 3;    // (m) along the lane
constexpr btScalar kLaneHalfWidth = 2.5f;  // (m) from the lane's middle to a row
constexpr btScalar kStartZ = -2;           // (m)
constexpr btScalar kResetZ = kBarrierSpacing * kBarriersPerRow - 6;
constexpr btScalar kSpotZ = kBarrierSpacing * kBarriersPerRow + 4;

// The car.
constexpr btScalar kChassisMass = 1200;     // (kg)
constexpr btScalar kEngineForce = 800;      // (N) per driven wheel, while below the roll speed
constexpr btScalar kRollSpeed = 2;          // (m/s): a slow roll down the lane, awake all along
constexpr btScalar kWheelRadius = 0.35f;    // (m)
constexpr btScalar kSuspensionRest = 0.3f;  // (m)
constexpr btScalar kStep = 0.02f;           // (s), the engine's fixed step

class Course {
 public:
  Course() {
    world_.setGravity(btVector3(0, -9.81f, 0));

    ground_ = Static(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0), btVector3(0, 0, 0));
    barrierShape_ = std::make_unique<btBoxShape>(btVector3(0.25f, 0.5f, 1));
    for (int side = -1; side <= 1; side += 2) {
      for (int i = 0; i < kBarriersPerRow; ++i) {
        barriers_.push_back(Static(nullptr, btVector3(side * kLaneHalfWidth, 0.5f, i * kBarrierSpacing)));
      }
    }

    // The parking spot: a collision object that reports contacts and never pushes.
    spotShape_ = std::make_unique<btBoxShape>(btVector3(2, 1, 1.5f));
    spot_ = std::make_unique<btCollisionObject>();
    spot_->setCollisionShape(spotShape_.get());
    spot_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, kSpotZ)));
    spot_->setCollisionFlags(spot_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world_.addCollisionObject(spot_.get());

    // The chassis box sits above the body's origin, so the centre of mass is low, as in
    // our car.
    chassisBox_ = std::make_unique<btBoxShape>(btVector3(0.9f, 0.5f, 2.1f));
    chassisShape_ = std::make_unique<btCompoundShape>(false);
    chassisShape_->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), chassisBox_.get());
    btVector3 inertia;
    chassisShape_->calculateLocalInertia(kChassisMass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(kChassisMass, nullptr, chassisShape_.get(), inertia);
    chassis_ = std::make_unique<btRigidBody>(info);
    chassis_->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(chassis_.get());

    raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
    tuning_.m_suspensionStiffness = 20;
    tuning_.m_suspensionDamping = 2.3f;
    tuning_.m_suspensionCompression = 4.4f;
    tuning_.m_frictionSlip = 1.2f;
    tuning_.m_maxSuspensionForce = 20000;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, chassis_.get(), raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
    world_.addAction(vehicle_.get());
    const btVector3 down(0, -1, 0);
    const btVector3 axle(-1, 0, 0);
    for (int i = 0; i < 4; ++i) {
      const bool front = i < 2;
      const btVector3 at((i % 2 == 0 ? -1 : 1) * 0.8f, 0.2f, front ? 1.4f : -1.4f);
      vehicle_->addWheel(at, down, axle, kSuspensionRest, kWheelRadius, tuning_, front);
    }
    Reset();
  }

  Course(const Course&) = delete;
  Course& operator=(const Course&) = delete;

  ~Course() {
    world_.removeAction(vehicle_.get());
    world_.removeRigidBody(chassis_.get());
    world_.removeCollisionObject(spot_.get());
    for (auto& barrier : barriers_) world_.removeRigidBody(barrier.get());
    world_.removeRigidBody(ground_.get());
  }

  void Step() {
    const btScalar force = speed() < kRollSpeed ? kEngineForce : 0;
    for (int wheel = 2; wheel < 4; ++wheel) vehicle_->applyEngineForce(force, wheel);
    world_.stepSimulation(kStep, 1, kStep);
    if (chassis_->getCenterOfMassPosition().z() > kResetZ) {
      Reset();
      ++laps_;
    }
  }

  btScalar speed() const { return chassis_->getLinearVelocity().length(); }
  int laps() const { return laps_; }

 private:
  std::unique_ptr<btRigidBody> Static(std::unique_ptr<btCollisionShape> shape, const btVector3& at) {
    btCollisionShape* used = shape ? shape.get() : barrierShape_.get();
    if (shape) ownedShapes_.push_back(std::move(shape));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, used);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world_.addRigidBody(body.get());
    return body;
  }

  void Reset() {
    chassis_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, kStartZ)));
    chassis_->setInterpolationWorldTransform(chassis_->getWorldTransform());
    chassis_->setLinearVelocity(btVector3(0, 0, 0));
    chassis_->setAngularVelocity(btVector3(0, 0, 0));
    vehicle_->resetSuspension();
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};

  std::vector<std::unique_ptr<btCollisionShape>> ownedShapes_;
  std::unique_ptr<btBoxShape> barrierShape_;
  std::unique_ptr<btRigidBody> ground_;
  std::vector<std::unique_ptr<btRigidBody>> barriers_;
  std::unique_ptr<btBoxShape> spotShape_;
  std::unique_ptr<btCollisionObject> spot_;
  std::unique_ptr<btBoxShape> chassisBox_;
  std::unique_ptr<btCompoundShape> chassisShape_;
  std::unique_ptr<btRigidBody> chassis_;
  btRaycastVehicle::btVehicleTuning tuning_;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  int laps_ = 0;
};

/// One Bullet step of the course with the car rolling down the lane.
void BM_BulletBaselineStep(benchmark::State& state) {
  auto course = std::make_unique<Course>();
  // Settle on the suspension and get rolling before timing.
  for (int i = 0; i < 100; ++i) course->Step();
  for (auto _ : state) course->Step();
  state.counters["speed"] = static_cast<double>(course->speed());  // (m/s) proves the car drives
  state.counters["laps"] = course->laps();
}
BENCHMARK(BM_BulletBaselineStep);

}  // namespace
