#pragma once

namespace platform {

/// The physics world the engine steps in its fixed-step phase. The Bullet world stands
/// behind it in the game; `NullPhysicsWorld` stands in where nothing simulates.
class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  /// Advances the simulation by one fixed step (seconds).
  virtual void Step(float seconds) = 0;
  /// Delivers the contacts that began in the last step to the components of both objects.
  virtual void DispatchContacts() = 0;
};

class NullPhysicsWorld final : public PhysicsWorld {
 public:
  void Step(float) override {}
  void DispatchContacts() override {}
};

}  // namespace platform
