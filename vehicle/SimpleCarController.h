#pragma once

#include <memory>

#include "core/Event.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace platform
class AudioManager;

/// The player's car.
///
/// Its public surface is static so that the play scene, which creates the car only when a
/// level starts, can reach it without holding a reference: six parameterless events that
/// the pedal and gear relays raise, and `instance`, the car that started last (never
/// cleared, so it may name a removed car until the next one starts). Every car subscribes
/// one handler to each event while it is enabled.
class SimpleCarController : public platform::Component {
 public:
  // The static surface, shared by all cars for the whole run.
  static core::Event<> OnApplyAccel;  ///< gas pedal pressed
  static core::Event<> OnStopAccel;   ///< gas pedal released
  static core::Event<> OnApplyBreak;  ///< brake pedal pressed
  static core::Event<> OnStopBreak;   ///< brake pedal released
  static core::Event<> ToggleGear;    ///< gear button pressed (forward and reverse alternate)
  static core::Event<> OnRevive;      ///< the car was revived after the revive offer
  static platform::Ref<SimpleCarController> instance;

  // Fields in their declaration order; editor-set ones come from the car template.
  platform::Rigidbody* carRigidbody = nullptr;
  platform::Transform* com = nullptr;
  platform::WheelCollider* frontLW = nullptr;
  platform::WheelCollider* frontRW = nullptr;
  platform::WheelCollider* rearLW = nullptr;
  platform::WheelCollider* rearRW = nullptr;
  platform::Transform* transformfrontLW = nullptr;
  platform::Transform* transformfrontRW = nullptr;
  platform::Transform* transformRearLW = nullptr;
  platform::Transform* transformRearRW = nullptr;
  float horizontalInput = 0;   ///< steering, positive to the right; tilt is not clamped
  float verticalInput = 0;     ///< throttle, positive forward
  float steeringAngle = 0;     ///< last steer angle given to the front wheels (degrees)
  float maxSteeringAngle = 0;  ///< steer angle at full input (degrees)
  float motarForce = 0;        ///< base motor torque per driven wheel at full input (N m)
  float breakForce = 0;        ///< brake torque per wheel while braking (N m)
  bool breakF = false;         ///< brake engaged
  std::shared_ptr<const platform::AudioClip> carEngineAC;
  std::shared_ptr<const platform::AudioClip> reverseBeepAC;
  std::shared_ptr<const platform::AudioClip> gearShift;
  std::shared_ptr<const platform::AudioClip> carhit;
  std::shared_ptr<const platform::AudioClip> engineStartSound;
  platform::AudioSource* cargearshitAudioSource = nullptr;
  platform::AudioSource* audiosourceengineStart = nullptr;
  platform::AudioSource* carhiteffectAS = nullptr;
  platform::AudioSource* reverseBeepAS = nullptr;  ///< optional
  platform::AudioSource* carengineAS = nullptr;
  platform::GameObject* backLightLeft = nullptr;
  platform::GameObject* backLightRight = nullptr;
  float breakLightIntensity = 0.5f;           ///< lens-flare brightness of a lit back light
  float downForce = 25;                       ///< down force per km/h of speed (N)
  float maxEngineRPM = 700;                   ///< value the engine term approaches while the gas is held
  float speed = 0;                            ///< measured speed of the car body (km/h)
  float maxSpeed = 30;                        ///< speed cap (km/h)
  float engineRPM = 0;                        ///< the engine term, added to motarForce in the motor torque
  AudioManager* audioManager = nullptr;       ///< a sound bank; no template assigns one
  platform::Camera* reversecamera = nullptr;  ///< rear-view camera; the gear relay switches it
  bool isbreakpressed = false;                ///< brake held (pedal down, or the parking spot reached)

 private:
  bool onceCollided = false;  // contacts closed: second barrier hit or spot reached

 public:
  bool gasAccel = false;  ///< gas pedal held

 private:
  bool forwardAcceleration = true;  // forward gear (false: reverse)
  int collisionChance = 0;          // barrier hits since start or the last revive

 public:
  /// The brake pedal's handler: holds the brake and lights the back lights.
  void BreakPointerDown();
  void BreakPointerUp();
  void ApplyAcceleration();
  void StopAcceleration();
  void ToggelGear();
  void OnRevived();
  void BackLightOn();
  void BackLightOff();
  void PlayDelayedEngineStart();
  void NeutralCar();

  bool IsForwardGear() const { return forwardAcceleration; }
  int CollisionChance() const { return collisionChance; }
  bool OnceCollided() const { return onceCollided; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void GetInput();
  void Steer();
  void Accelerate();
  void Engine();
  void UpdateWheelPose();
  void UpdateWheelPose(platform::WheelCollider& wheel, platform::Transform& visual);
  void ApplyBreak();
  void SetBackLights(float brightness);
};
