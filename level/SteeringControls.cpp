#include "level/SteeringControls.h"

#include "platform/GameObject.h"
#include "progression/ProgressKeys.h"
#include "progression/SavedProgress.h"

namespace {
constexpr int kButtonsControlType = 0;

void Show(platform::GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}
}  // namespace

void SteeringControls::Apply() {
  const int type = SavedProgress::Read(ProgressKeys::ControlTypeInSettings);
  Show(buttons, type == kButtonsControlType);
  Show(wheel, type != kButtonsControlType && type != ProgressKeys::kTiltControlType);
}
