/*
 * Plays levels in turn by pressing buttons as a finger would, while an autopilot drives. After
 * each engine frame ThroughMenu looks at the active scene and decides what to press. In the menu
 * it goes from the main screen through the garage and mode selection to a level button; in play it
 * lets a PlaySessionWatch follow the level, prints the result line and heads home. RunThroughMenu
 * owns the engine and the loop, which ends when enough levels were played, one was not completed
 * or the frame limit ran out.
 */
#include "app/ThroughMenuRun.h"

#include <memory>
#include <optional>
#include <string>

#include "app/GameScenes.h"
#include "app/MenuPlayer.h"
#include "app/PlaySession.h"
#include "app/PlaySessionWatch.h"
#include "level/Autopilot.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/ads/AdNetwork.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "progression/ProgressKeys.h"
#include "shell/MainMenuManager.h"

namespace {

constexpr int kLevelsBeforeTheCar = 3;
constexpr int kCarToBuy = 1;
constexpr long long kFramesPerLevel = 60 * 240;  // the menu, the level and home, with room

bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }

/// The player's side of the run: what to press next, from what the screen shows.
class ThroughMenu {
 public:
  ThroughMenu(platform::Engine& engine, platform::ScriptedInputSource& input, const ThroughMenuOptions& options,
              std::FILE* out)
      : engine_(engine), finger_(engine, input), options_(options), out_(out) {}

  // Being stuck also counts as done, so the caller asks stuck() to tell the two endings apart.
  bool done() const { return played_ >= options_.levels || stuck_; }
  bool stuck() const { return stuck_; }

  void AfterFrame() {
    // The lift comes first, since Press refuses while the finger is still down.
    finger_.AfterFrame();
    switch (engine_.activeScene().buildIndex()) {
      case kMenuScene:
        InMenu();
        break;
      case kPlayScene:
        InPlay();
        break;
      default:
        break;  // the boot screen: nothing to press
    }
  }

 private:
  void InMenu() {
    // Dropping the watch here makes InPlay start a fresh one for the next level.
    watch_.reset();
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (!menu || Shown(menu->loadingCanvas) || Shown(menu->adLoadingCanvas)) return;
    // Tested from the last screen of the path back to the first, so if several are shown, the one
    // furthest along gets the press.
    if (Shown(menu->levelCanvas)) {
      char name[32];
      // played_ = 0 gives LevelButton01, 17 gives LevelButton18, and 18 wraps round to
      // LevelButton01.
      std::snprintf(name, sizeof name, "LevelButton%02d", played_ % 18 + 1);
      (void)finger_.Press(name);
    } else if (Shown(menu->modeSelectionCanvas)) {
      (void)finger_.Press("CareerMode");
    } else if (Shown(menu->garageCanvas)) {
      InGarage();
    } else if (Shown(menu->mainMenuCanvas)) {
      (void)finger_.Press("PlayButton");
    }
  }

  // Takes one step per call: when the car is wanted, CarNext, then BuyCar until the store says it
  // is owned; otherwise GarageNext. A press that does not land returns false and is tried again on
  // a later frame.
  void InGarage() {
    const bool wantsTheCar = played_ >= kLevelsBeforeTheCar && !gaveUpTheCar_;
    const bool owned = engine_.store().GetInt("CarPurchased" + std::to_string(kCarToBuy), 0) == 1;
    if (wantsTheCar && !owned) {
      if (!showingTheCar_) {
        showingTheCar_ = finger_.Press("CarNext");
      } else if (finger_.Press("BuyCar") && ++buyPresses_ > 3) {
        std::fprintf(stderr, "parking: the second car could not be bought with %d coins\n",
                     engine_.store().GetInt(ProgressKeys::Coins.name, 0));
        gaveUpTheCar_ = true;
      }
      return;
    }
    (void)finger_.Press("GarageNext");
  }

  void InPlay() {
    GameManager* level = GameManager::instance.get();
    if (!level) return;
    // On the first frame of a level the car is read once, so the result line names the one the
    // level started with.
    if (!watch_) {
      watch_.emplace();
      car_ = engine_.store().GetInt(ProgressKeys::SelectedCar.name, ProgressKeys::SelectedCar.defaultValue);
      reported_ = false;
    }
    if (!reported_) {
      // Observe stays true for a few frames past the outcome, which gives the reward time to reach
      // the store before the coins are read.
      if (watch_->Observe(engine_)) return;
      const PlaySessionResult result = watch_->Result(engine_);
      nlohmann::ordered_json line = ResultLine(result.level, result.completed, result.hits, result.seconds,
                                               engine_.store().GetInt(ProgressKeys::Coins.name, 0));
      const auto& cars = GameCatalogues::Shared().cars().templates;
      // A stored index outside the catalogue is printed as its number; with 5 cars, index 7 gives
      // "7".
      line["car"] = car_ >= 0 && car_ < static_cast<int>(cars.size()) ? cars[car_]->Name() : std::to_string(car_);
      std::fprintf(out_, "%s\n", line.dump().c_str());
      reported_ = true;
      ++played_;
      if (!result.completed) stuck_ = true;  // the next level stays locked
      return;
    }
    if (done()) return;
    if (!finger_.Press("HomeButton")) (void)finger_.Press("FailedHomeButton");
  }

  platform::Engine& engine_;
  MenuPlayer finger_;
  // Held by reference, so the options must outlive this object.
  const ThroughMenuOptions& options_;
  std::FILE* out_;
  std::optional<PlaySessionWatch> watch_;
  int played_ = 0;
  int car_ = 0;
  int buyPresses_ = 0;
  bool reported_ = false;
  bool showingTheCar_ = false;
  bool gaveUpTheCar_ = false;
  bool stuck_ = false;
};

// Passed as the play scene's extras, so each level's scene gets its own autopilot.
void AddAutopilot(platform::Engine& engine) { engine.CreateObject("Autopilot").AddComponent<Autopilot>(); }

}  // namespace

int RunThroughMenu(ThroughMenuOptions options, std::FILE* out) {
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared(), AddAutopilot);
  config.store = options.store ? std::move(options.store) : std::make_unique<platform::MemoryKeyValueStore>();
  auto input = std::make_unique<platform::ScriptedInputSource>();
  // Taken before the pointer is moved away; moving a unique_ptr leaves the object in place, so the
  // reference holds for as long as the engine keeps the source.
  platform::ScriptedInputSource& finger = *input;
  config.inputSource = std::move(input);
  config.ads = options.ads.MakeNetwork();
  platform::Engine engine(std::move(config));
  ThroughMenu player(engine, finger, options, out);
  (void)engine.LoadSceneAsync(kBootScene);
  // One allowance more than there are levels: with levels = 2 the limit is 14,400 * 3 = 43,200
  // frames.
  const long long lastFrame = kFramesPerLevel * (options.levels + 1);
  while (!player.done() && engine.time().frameCount() < lastFrame) {
    engine.RunFrame();
    player.AfterFrame();
  }
  engine.store().Flush();
  if (options.dumpStore) std::fprintf(out, "%s\n", StoreJson(engine.store().Entries()).c_str());
  // Not done means the frame limit ran out; stuck means a level ended without being completed.
  if (!player.done() || player.stuck()) {
    std::fprintf(stderr, "parking: the run through the menu stopped at frame %lld\n", engine.time().frameCount());
    return 1;
  }
  return 0;
}
