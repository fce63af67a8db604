#include "app/GameScenes.h"

#include "app/AdsForRun.h"
#include "level/GameCatalogues.h"
#include "level/PlayScene.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "shell/MenuScene.h"

namespace {

/// Stands in for the boot screen until it is built: brings the ads up first, as the boot
/// scene does, then goes straight on to the menu.
class BootPlaceholder : public platform::Component {
 protected:
  void Start() override {
    BringUpAds(engine());
    (void)engine().LoadSceneAsync(engine().activeScene().buildIndex() + 1);
  }
};

void BuildBootPlaceholder(platform::Engine& engine, const GameCatalogues& /*catalogues*/) {
  engine.CreateObject("BootPlaceholder").AddComponent<BootPlaceholder>();
}

}  // namespace

platform::SceneTable GameScenes(const GameCatalogues& catalogues, PlaySceneExtras playSceneExtras) {
  platform::SceneTable table;
  const GameCatalogues* shared = &catalogues;
  table.Register(kBootScene, "Boot", [shared](platform::Engine& engine) { BuildBootPlaceholder(engine, *shared); });
  table.Register(kMenuScene, "Menu", [shared](platform::Engine& engine) { BuildMenuScene(engine, *shared); });
  table.Register(kPlayScene, "Play", [shared, extras = std::move(playSceneExtras)](platform::Engine& engine) {
    BuildPlayScene(engine, *shared);
    if (extras) extras(engine);
  });
  return table;
}
