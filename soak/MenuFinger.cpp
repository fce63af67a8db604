#include "soak/MenuFinger.h"

#include "app/AdsForRun.h"
#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/AdNetwork.h"
#include "platform/input/ScriptedInputSource.h"
#include "shell/MainMenuManager.h"

namespace {

bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

/// The main menu is up with nothing over it that a finger would have to wait for.
bool MenuReady(platform::Engine& engine) {
  if (engine.activeScene().buildIndex() != kMenuScene) return false;
  MainMenuManager* menu = MainMenuManager::instance.get();
  return menu && !Shown(menu->loadingCanvas) && !Shown(menu->adLoadingCanvas);
}

}  // namespace

int RunMenuFinger(MenuFinger& player, std::unique_ptr<platform::KeyValueStore> store, std::uint64_t seed,
                  long long frames) {
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  config.store = std::move(store);
  auto input = std::make_unique<platform::ScriptedInputSource>();
  platform::ScriptedInputSource& scripted = *input;
  config.inputSource = std::move(input);
  AdsForRun ads;
  ads.seed = seed;
  config.ads = ads.MakeNetwork();
  config.randomSeed = seed;
  platform::Engine engine(std::move(config));
  MenuPlayer finger(engine, scripted);
  (void)engine.LoadSceneAsync(kBootScene);
  bool playing = true;
  while (playing && engine.time().frameCount() < frames) {
    engine.RunFrame();
    finger.AfterFrame();
    if (MenuReady(engine)) playing = player.AfterFrame(engine, finger, scripted);
  }
  engine.store().Flush();
  return playing ? 1 : 0;
}
