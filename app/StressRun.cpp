#include "app/StressRun.h"

#include <memory>

#include "app/MenuPlayer.h"
#include "app/WallBump.h"
#include "level/Autopilot.h"
#include "platform/Engine.h"
#include "platform/input/ScriptedInputSource.h"

void StressRun::Prepare(DesktopRunOptions& options) {
  options.level = kLevel;
  options.playSceneExtras = [](platform::Engine& engine) {
    platform::GameObject& driver = engine.CreateObject("StressRunDriver");
    driver.AddComponent<WallBump>();
    // Waits for the wall bump to hand the car over.
    driver.AddComponent<Autopilot>().SetEnabled(false);
  };
  auto input = std::make_unique<platform::ScriptedInputSource>();
  platform::ScriptedInputSource& finger = *input;
  options.inputSource = std::move(input);
  auto player = std::make_shared<std::unique_ptr<MenuPlayer>>();
  options.afterFrame = [player, &finger](platform::Engine& engine) {
    if (!*player) *player = std::make_unique<MenuPlayer>(engine, finger);
    (*player)->AfterFrame();
    // Pressed as soon as the win panel's button can be reached: the level loads again.
    (void)(*player)->Press("ReplayButton");
    return true;
  };
}
