/*
 * Each enable asks for a zero-second scale to 0 before the scale to 1.
 */
#include "level/PanelPopupAnimation.h"

#include "platform/Engine.h"

namespace {
constexpr double kPopInSeconds = 0.5;
}

void PanelPopupAnimation::OnEnable() {
  platform::Tweens& tweens = engine().tweens();
  tweens.Scale(gameObject(), 0, 0, easetype);
  tweens.Scale(gameObject(), 1, kPopInSeconds, easetype);
}
