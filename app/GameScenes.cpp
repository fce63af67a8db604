/*
 * Wraps each scene's build function in a closure registered under its build index, to be run on
 * whichever engine is passed in.
 */
#include "app/GameScenes.h"

#include "level/GameCatalogues.h"
#include "level/PlayScene.h"
#include "platform/Engine.h"
#include "shell/BootScene.h"
#include "shell/MenuScene.h"
#include "testscenes/BallScene.h"

platform::SceneTable GameScenes(const GameCatalogues& catalogues, PlaySceneExtras playSceneExtras,
                                SceneExtras ballSceneExtras) {
  platform::SceneTable table;
  // The closures copy this address, not the catalogues themselves.
  const GameCatalogues* shared = &catalogues;
  table.Register(kBootScene, "Boot", [shared](platform::Engine& engine) { BuildBootScene(engine, *shared); });
  table.Register(kMenuScene, "Menu", [shared](platform::Engine& engine) { BuildMenuScene(engine, *shared); });
  // Extras run after the build so they can find its objects; an empty function is skipped, as
  // calling it would throw std::bad_function_call.
  table.Register(kPlayScene, "Play", [shared, extras = std::move(playSceneExtras)](platform::Engine& engine) {
    BuildPlayScene(engine, *shared);
    if (extras) extras(engine);
  });
  table.Register(kBallScene, "Ball", [extras = std::move(ballSceneExtras)](platform::Engine& engine) {
    BuildBallScene(engine);
    if (extras) extras(engine);
  });
  return table;
}
