/*
 * Works out both controls' visibility afresh from the saved setting and the covering panels,
 * showing at most one.
 */
#include "level/SteeringControls.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "progression/ProgressKeys.h"
#include "progression/SavedProgress.h"

namespace {
constexpr int kButtonsControlType = 0;

void Show(platform::GameObject* object, bool shown) {
  // Runs every frame, so SetActive is called only on a change.
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}
}  // namespace

void SteeringControls::Apply() {
  const int type = SavedProgress::Read(ProgressKeys::ControlTypeInSettings);
  const bool covered = std::any_of(hiddenUnder.begin(), hiddenUnder.end(),
                                   [](platform::GameObject* panel) { return panel && panel->activeSelf(); });
  Show(buttons, !covered && type == kButtonsControlType);
  // Values other than 0 and tilt, say 7, fall to the wheel.
  Show(wheel, !covered && type != kButtonsControlType && type != ProgressKeys::kTiltControlType);
}
