#include "app/GameScenes.h"

#include "level/PlayScene.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"

namespace {

/// Stands in for the boot screen until it is built: goes straight on to the menu.
class BootPlaceholder : public platform::Component {
 protected:
  void Start() override { (void)engine().LoadSceneAsync(engine().activeScene().buildIndex() + 1); }
};

void BuildBootPlaceholder(platform::Engine& engine) {
  engine.CreateObject("BootPlaceholder").AddComponent<BootPlaceholder>();
}

/// Stands in for the main menu until it is built: one button that plays the saved level.
void BuildMenuPlaceholder(platform::Engine& engine) {
  platform::UiFactory ui(engine);
  platform::GameObject& canvas = ui.Canvas("MenuPlaceholder", 0);
  ui.Label(canvas, "Title", {0.5f, 0.5f}, {0, 200}, {1200, 160}, "CAR PARKING", 110);
  platform::Engine* host = &engine;
  ui.ButtonWithLabel(canvas, "PlayButton", {0.5f, 0.5f}, {0, -60}, {460, 150}, "PLAY", {0.2f, 0.7f, 0.35f, 1},
                     [host] { (void)host->LoadSceneAsync(host->activeScene().buildIndex() + 1); });
}

}  // namespace

platform::SceneTable GameScenes(PlaySceneExtras playSceneExtras) {
  platform::SceneTable table;
  table.Register(kBootScene, "Boot", BuildBootPlaceholder);
  table.Register(kMenuScene, "Menu", BuildMenuPlaceholder);
  table.Register(kPlayScene, "Play", [extras = std::move(playSceneExtras)](platform::Engine& engine) {
    BuildPlayScene(engine);
    if (extras) extras(engine);
  });
  return table;
}
