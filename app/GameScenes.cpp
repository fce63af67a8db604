#include "app/GameScenes.h"

#include "level/GameCatalogues.h"
#include "level/PlayScene.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "shell/BootScene.h"

namespace {

/// Stands in for the main menu until it is built: one button that plays the saved level.
void BuildMenuPlaceholder(platform::Engine& engine, const GameCatalogues& /*catalogues*/) {
  platform::UiFactory ui(engine);
  const platform::UiTheme& theme = ui.theme();
  platform::GameObject& canvas = ui.Canvas("MenuPlaceholder", 0);
  canvas.GetComponent<platform::Canvas>()->fitSafeArea = false;  // the page reaches the screen's edges
  ui.Backdrop(canvas, "MenuBackdrop", theme.colors.screen);
  ui.Label(canvas, "Title", platform::UiAnchor::Centre, {0, 200}, {1200, 160}, "CAR PARKING", theme.type.display,
           theme.colors.text);
  platform::Engine* host = &engine;
  ui.TextButton(canvas, "PlayButton", platform::UiAnchor::Centre, {0, -60}, {460, 150}, "PLAY", theme.colors.go,
                [host] { (void)host->LoadSceneAsync(host->activeScene().buildIndex() + 1); });
}

}  // namespace

platform::SceneTable GameScenes(const GameCatalogues& catalogues, PlaySceneExtras playSceneExtras) {
  platform::SceneTable table;
  const GameCatalogues* shared = &catalogues;
  table.Register(kBootScene, "Boot", [shared](platform::Engine& engine) { BuildBootScene(engine, *shared); });
  table.Register(kMenuScene, "Menu", [shared](platform::Engine& engine) { BuildMenuPlaceholder(engine, *shared); });
  table.Register(kPlayScene, "Play", [shared, extras = std::move(playSceneExtras)](platform::Engine& engine) {
    BuildPlayScene(engine, *shared);
    if (extras) extras(engine);
  });
  return table;
}
