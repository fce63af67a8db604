/*
 * Keeps no copy of the setting: each query reads the store again.
 */
#include "shell/SettingSwitch.h"

#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "progression/SavedProgress.h"

bool SettingSwitch::IsOn() const { return SavedProgress::Read(key) == 1; }

void SettingSwitch::Toggle() {
  // Writes before redrawing, since Show reads the store. A stored 5 counts as off, so toggling it
  // writes 1.
  SavedProgress::Write(key, IsOn() ? 0 : 1);
  Show();
}

void SettingSwitch::Show() {
  const bool on = IsOn();
  if (track) track->color = on ? onColor : offColor;
  if (knob) {
    if (auto* rect = knob->gameObject().GetComponent<platform::UiRect>()) {
      rect->anchoredPosition = {on ? knobTravel : -knobTravel, 0};
    }
  }
}

void SettingSwitch::OnEnable() { Show(); }
