/*
 * Checks the key on each update and passes a press to the coordinator; without one the press is
 * ignored.
 */
#include "ads/AdInspectorKey.h"

#include "ads/GoogleAdMobController.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"

void AdInspectorKey::Update() {
  if (!engine().input().GetKeyDown(platform::Key::F12)) return;
  if (GoogleAdMobController* ads = GoogleAdMobController::Instance.get()) ads->OpenAdInspector();
}
