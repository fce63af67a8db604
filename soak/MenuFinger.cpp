/*
 * Lets a player object steer a menu session frame by frame. RunMenuFinger registers the same
 * object as step source and observer: StepsBefore asks its Next for steps while the menu is ready,
 * and the first false from Next sets done_, which WantsToStop then reports.
 */
#include "soak/MenuFinger.h"

#include "app/GameScenes.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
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

void MenuFinger::StepsBefore(long long, platform::Engine& engine, std::vector<SessionStep>& out) {
  // A frame without a ready menu leaves done_ alone, so a loading screen delays the player without
  // ending it.
  if (!done_ && MenuReady(engine)) done_ = !Next(engine, out);
}

bool MenuFinger::Press(platform::Engine& engine, std::string_view widget, std::vector<SessionStep>& out) {
  // On false, out is untouched and the caller can try again on a later frame.
  if (!WithinReach(engine, widget)) return false;
  SessionStep step;
  step.kind = SessionStep::Kind::Press;
  step.widget = std::string(widget);
  out.push_back(std::move(step));
  return true;
}

int RunMenuFinger(MenuFinger& player, std::unique_ptr<platform::KeyValueStore> store, std::uint64_t seed,
                  long long frames) {
  SessionRunOptions options;
  options.steps = &player;
  options.observers = {&player};
  options.store = std::move(store);
  options.seed = seed;
  options.frames = frames;
  const SessionRunResult result = RunSession(std::move(options));
  for (const std::string& refused : result.refused) std::fprintf(stderr, "kill_soak: %s\n", refused.c_str());
  // Running out of frames before the player is done gives 1 too.
  return player.done() && result.refused.empty() ? 0 : 1;
}
