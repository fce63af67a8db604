#include "level/StandsOverStill.h"

#include "level/PanelStill.h"

void StandsOverStill::OnEnable() {
  if (PanelStill* shown = still.get()) shown->PanelShown();
}

void StandsOverStill::OnDisable() {
  // At a scene's end the still may have gone first.
  if (PanelStill* shown = still.get()) shown->PanelHidden();
}
