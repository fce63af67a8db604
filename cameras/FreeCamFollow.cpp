/*
 * Turns the pivot by the pointer axes while the first touch moves, then reads the resulting angles
 * back and rewrites them with pitch limited and roll removed.
 */
#include "cameras/FreeCamFollow.h"

#include "core/Mathf.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace {
constexpr float kPitchLimit = 5;  // degrees either way
}  // namespace

platform::Ref<FreeCamFollow> FreeCamFollow::instance;

void FreeCamFollow::Awake() { instance = this; }

void FreeCamFollow::Start() {
  engine().time().SetTimeScale(1);
  X = transform().eulerAngles().x;
}

bool FreeCamFollow::IsPointerOverUIObject() const {
  return engine().ui().IsPointerOverUI(engine().input().mousePosition());
}

void FreeCamFollow::Update() {
  const platform::Input& input = engine().input();
  if (input.touchCount() < 1 || input.GetTouch(0).phase != platform::TouchPhase::Moved) return;
  if (!input.GetMouseButton(0) || IsPointerOverUIObject() || !ObjectToRotate) return;

  platform::Transform& pivot = *ObjectToRotate;
  pivot.Rotate({input.GetAxis("Mouse Y") * speed, -input.GetAxis("Mouse X") * speed, 0});
  Y = pivot.eulerAngles().y;
  X = pivot.localEulerAngles().x;
  // Euler angles can read from 0 to 360: 357 becomes -3 and is kept, where clamping it directly
  // would jump to 5.
  if (X > 180) X -= 360;
  X = core::Mathf::Clamp(X, -kPitchLimit, kPitchLimit);
  pivot.SetEulerAngles({X, Y, 0});
}
