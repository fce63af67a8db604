#include "cameras/MotionShakeEffect.h"

#include "core/Mathf.h"
#include "platform/Engine.h"

namespace {
// Single precision on purpose: the sway's phase is worked out in floats throughout.
constexpr float kPi = 3.1415927f;
}  // namespace

core::Vector3 MotionShakeEffect::Update(float speed, float /*deltaTime*/) const {
  platform::Engine* engine = platform::Engine::Current();
  return DisplacementAt(speed, engine ? engine->time().time() : 0.0);
}

core::Vector3 MotionShakeEffect::DisplacementAt(float speed, double gameTime) const {
  // At exactly the start speed the camera already shakes.
  if (speed < startSpeed) return core::Vector3::zero();
  const float t = core::Mathf::InverseLerp(startSpeed, capSpeed, speed);
  const float vertical = core::Mathf::Lerp(verticalStartIntensity, verticalCapIntensity, t);
  const float horizontal = core::Mathf::Lerp(horizontalStartIntensity, horizontalCapIntensity, t);
  const float time = static_cast<float>(gameTime);
  return {horizontal * core::Mathf::Sin(horizontalPhase * kPi + time * horizontalSpeed),
          vertical * core::Mathf::Sin(verticalPhase * kPi + time * verticalSpeed), 0};
}
