/*
 * Leads the game through a fixed route of places by pressing widgets by name, and records a
 * failure when one takes too long. StepsBefore first lets Follow judge the frame just played,
 * which moves next_ along the route, then adds at most one step towards the place now wanted.
 * Where to press is worked out afresh from the scene and the widgets in reach, so a tour can begin
 * on whatever page is open. Once done or failed, it adds no more steps.
 */
#include "app/MonkeyTour.h"

#include "app/GameScenes.h"
#include "app/MonkeyWidgets.h"
#include "app/SessionRun.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

using Place = MonkeyTour::Place;

namespace {

/// Presses on one widget before another reachable one gets its turn: a button that does
/// nothing (a locked level, a disabled arrow) must not hold the tour for good.
constexpr int kPressesBeforeAnother = 4;

// Four of the places share the menu scene and are told apart by a widget that can be reached
// there. During a pending load the active scene is about to change, so nothing counts as reached.
bool Reached(Place place, platform::Engine& engine) {
  if (engine.HasPendingLoad()) return false;
  const int scene = engine.activeScene().buildIndex();
  switch (place) {
    case Place::Menu:
      return scene == kMenuScene && monkey_widgets::Reachable(engine, "PlayButton");
    case Place::Grid:
      return scene == kMenuScene && monkey_widgets::Reachable(engine, "LevelButton01");
    case Place::Play:
      return scene == kPlayScene;
    case Place::Garage:
      return scene == kMenuScene && monkey_widgets::Reachable(engine, "GarageCanvasBack");
    case Place::Settings:
      return scene == kMenuScene && monkey_widgets::Reachable(engine, "SettingsClose");
    case Place::Ball:
      return scene == kBallScene;
  }
  return false;
}

}  // namespace

MonkeyTour::MonkeyTour(long long startFrame)
    : startFrame_(startFrame), placeSince_(startFrame), reachedAt_(startFrame) {}

const char* MonkeyTour::PlaceName(Place place) {
  switch (place) {
    case Place::Menu:
      return "the main menu";
    case Place::Grid:
      return "the level grid";
    case Place::Play:
      return "a level's play scene";
    case Place::Garage:
      return "the garage";
    case Place::Settings:
      return "the settings";
    case Place::Ball:
      return "the ball scene";
  }
  return "?";
}

void MonkeyTour::Follow(long long frame, platform::Engine& engine) {
  // A frame already judged is skipped, so several callers may follow the same tour without
  // upsetting it.
  if (frame <= followed_) return;
  followed_ = frame;
  if (done() || failed()) return;
  // One frame may satisfy several stops in a row. done() is tested first, as next_ is past the
  // route's end after the last stop.
  while (!done() && Reached(kRoute[next_], engine)) {
    ++next_;
    placeSince_ = frame;
    reachedAt_ = frame;
  }
  if (done() || frame - placeSince_ < kFramesPerPlace) return;
  failure_ = std::string(PlaceName(kRoute[next_])) + " not reached within " + std::to_string(kFramesPerPlace) +
             " frames (tour from frame " + std::to_string(startFrame_) + "): stuck in the " +
             SceneName(engine.activeScene().buildIndex()) + " scene with " + monkey_widgets::ShownCanvases(engine) +
             " shown";
}

// Lists names in order of preference for pages that may be open; the caller drops those out of
// reach. In the play scene `place` plays no part, since the tour just has to get out. An empty
// list means waiting.
std::vector<const char*> MonkeyTour::WaysTo(Place place, int scene) const {
  if (scene == kPlayScene) {
    return {"SettingsClose",    "NoThanksButton", "PauseHomeButton", "HomeButton",
            "FailedHomeButton", "PauseButton",    "CloseButton"};
  }
  if (scene != kMenuScene) return {};
  // A confirmation or the rate window sits over whichever page is open.
  std::vector<const char*> ways{"QuitNoButton", "RateLaterButton", "RateNowButton"};
  auto add = [&ways](std::initializer_list<const char*> names) { ways.insert(ways.end(), names); };
  switch (place) {
    case Place::Menu:
      add({"SettingsClose", "LevelBack", "ModeSelectionCanvasBack", "GarageCanvasBack"});
      break;
    case Place::Grid:
      add({"SettingsClose", "CareerMode", "GarageNext", "CarPrevious", "PlayButton"});
      break;
    case Place::Play:
      add({"SettingsClose", "LevelButton01", "CareerMode", "GarageNext", "CarPrevious", "PlayButton"});
      break;
    case Place::Garage:
      add({"SettingsClose", "LevelBack", "ModeSelectionCanvasBack", "PlayButton"});
      break;
    case Place::Settings:
      add({"LevelBack", "ModeSelectionCanvasBack", "GarageCanvasBack", "SettingsButton"});
      break;
    case Place::Ball:
      add({"SettingsClose", "LevelBack", "BallTestMode", "GarageNext", "CarPrevious", "PlayButton"});
      break;
  }
  return ways;
}

void MonkeyTour::StepsBefore(long long frame, platform::Engine& engine, std::vector<SessionStep>& out) {
  Follow(frame - 1, engine);
  if (done() || failed()) return;
  SessionStep step;
  step.frame = frame;
  // Escape comes up one frame after it went down. This stands before the waiting below, so neither
  // a load nor the pause between presses can keep the key held.
  if (escapeDown_) {
    step.event = platform::InputEvent::KeyEvent(platform::InputEvent::Type::KeyUp, platform::Key::Escape);
    out.push_back(step);
    escapeDown_ = false;
    return;
  }
  if (frame - lastPress_ < kFramesPerPress || engine.HasPendingLoad()) return;
  const int scene = engine.activeScene().buildIndex();
  if (scene == kBallScene) {
    // The ball scene's way out is Escape (its Back button is drawn by the immediate GUI).
    step.event = platform::InputEvent::KeyEvent(platform::InputEvent::Type::KeyDown, platform::Key::Escape);
    out.push_back(step);
    escapeDown_ = true;
    lastPress_ = frame;
    return;
  }
  std::vector<const char*> reachable;
  for (const char* name : WaysTo(kRoute[next_], scene)) {
    if (monkey_widgets::Reachable(engine, name)) reachable.push_back(name);
  }
  if (reachable.empty()) return;  // a load, an ad or a panel's animation: wait
  const char* pick = reachable.front();
  // With two widgets in reach, the first is pressed four times (samePresses_ 0 to 3); at 4 the
  // index is 4 / 4 % 2 = 1, so the second gets the fifth press, and the count then starts over.
  // With one in reach the remainder is 0 and it is pressed again.
  samePresses_ = lastPressed_ == pick ? samePresses_ + 1 : 0;
  if (samePresses_ >= kPressesBeforeAnother) {
    pick = reachable[static_cast<std::size_t>(samePresses_ / kPressesBeforeAnother) % reachable.size()];
  }
  step.kind = SessionStep::Kind::Press;
  step.widget = pick;
  out.push_back(step);
  lastPressed_ = pick;
  lastPress_ = frame;
}
