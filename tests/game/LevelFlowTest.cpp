// The play scene driven like a player: the game's own scene table, the real widgets pressed
// through the pointer path, the car really driven into barriers and into the parking spot,
// and the game's real ad layer on the stand-in network, whose videos and interstitials the
// test watches and closes through their overlays.
//
// Where a case is about the level controller's own rule rather than about driving, the test
// calls the operation the car calls (DecreaseHitChances, ShowRevivePanel,
// StartFillingParkingBar) and says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "core/Callback.h"
#include "level/Autopilot.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "level/LevelCompletePanel.h"
#include "level/MessageBoxPanel.h"
#include "level/PanelPopupAnimation.h"
#include "level/RevivePanel.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/ads/AdOutcome.h"
#include "platform/render/Camera.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/AdRig.h"
#include "vehicle/SimpleCarController.h"

namespace {

using platform::GameObject;

constexpr double kTolerance = 1e-7;
constexpr double kLoadingSeconds = 3;
constexpr double kParkingSeconds = 3;
constexpr double kCountdownSeconds = 4;
constexpr double kPopInSeconds = 0.5;
constexpr const char* kRevivedMessage = "Reward granted!. you have been revived now!";

/// Notes the game time at which its object was last shown (inside a physics step, that
/// step's time), to time what the object's own components do from that moment.
class ShownAt : public platform::Component {
 public:
  double at = -1;

 protected:
  void OnEnable() override { at = engine().time().time(); }
};

/// Counts the gear events the car receives, for as long as it lives.
class GearEventCounter {
 public:
  GearEventCounter() : callback_(core::Callback<>::FromLambda([this] { ++count; })) {
    SimpleCarController::ToggleGear.Add(callback_);
  }
  ~GearEventCounter() { SimpleCarController::ToggleGear.Remove(callback_); }
  GearEventCounter(const GearEventCounter&) = delete;
  GearEventCounter& operator=(const GearEventCounter&) = delete;

  int count = 0;

 private:
  core::Callback<> callback_;
};

bool Shown(const GameObject* object) { return object && object->activeSelf(); }

class LevelFlow : public ::testing::Test {
 protected:
  void TearDown() override {
    ads.reset();
    world.reset();
  }

  /// A fresh install: an empty store, the game's scenes (each load counted) and the ad
  /// layer, with the coordinator started up (unless left out) and every format loaded
  /// except those `unfilled`.
  void Install(bool withCoordinator = true, std::optional<std::uint64_t> seed = std::nullopt,
               std::vector<platform::AdFormat> unfilled = {}) {
    ads.reset();
    world.reset();
    loads = std::make_shared<std::array<int, 3>>();
    platform::EngineConfig config;
    const platform::SceneTable game = GameScenes(GameCatalogues::Shared());
    for (int index = kBootScene; index <= kPlayScene; ++index) {
      config.scenes.Register(index, game.NameOf(index),
                             [counts = loads, build = game.BuilderOf(index), index](platform::Engine& engine) {
                               ++(*counts)[index];
                               build(engine);
                             });
    }
    if (seed) config.randomSeed = *seed;
    config.ads = AdRig::Network(adNetwork);
    world = std::make_unique<platform::TestWorld>(std::move(config));
    ads = std::make_unique<AdRig>(*world, withCoordinator, false);
    for (platform::AdFormat format : unfilled) ads->network.Script(format, platform::AdOutcome::NoFill);
    if (withCoordinator) ads->StartUp();
  }
  int Logged(std::string_view line) const { return world->CountLogged(line); }

  /// Loads the play scene as the menu's play button does, and lets it start.
  void Play() {
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);  // loads, then starts
    ASSERT_NE(GameManager::instance.get(), nullptr);
  }

  // Thrown rather than crashing, so a test that lost its scene fails and the rest run.
  GameManager& level() {
    GameManager* current = GameManager::instance.get();
    if (!current) throw std::logic_error("no level controller: the play scene is not loaded");
    return *current;
  }
  SimpleCarController& car() {
    if (!level().Player()) throw std::logic_error("the level has no car");
    return *level().Player()->GetComponent<SimpleCarController>();
  }
  platform::KeyValueStore& store() { return world->store(); }
  void Set(std::string_view key, int value) { store().SetInt(key, value); }
  int Key(std::string_view key) { return store().GetInt(key, 0); }
  int Loads(int buildIndex) const { return (*loads)[buildIndex]; }
  double Now() { return world->time().frameTime(); }
  platform::Camera* CameraOf(int index) { return level().cameras.at(index)->GetComponent<platform::Camera>(); }

  /// A shown object of the scene by name.
  GameObject& Widget(std::string_view name) {
    GameObject* found = world->engine().Find(name);
    if (!found) throw std::logic_error("nothing named " + std::string(name) + " is shown");
    return *found;
  }
  void Press(std::string_view name) { world->Press(Widget(name)); }
  /// The pause panel, once it has popped in and its buttons can be hit.
  void OpenPause() {
    Press("PauseButton");
    world->AdvanceGameTime(kPopInSeconds);
  }

  /// Runs frames until the scene `buildIndex` loads once more; it must load at the first
  /// frame 3 s of game time after `since`, not before. Then lets the new scene start.
  void ExpectLoadAfterTheDelay(int buildIndex, double since) {
    const int before = Loads(buildIndex);
    const double due = since + kLoadingSeconds;
    for (;;) {
      world->RunFrame();
      if (Now() + kTolerance < due) {
        if (Loads(buildIndex) != before) {
          ADD_FAILURE() << "scene " << buildIndex << " loaded " << due - Now() << " s early";
          return;
        }
        continue;
      }
      EXPECT_EQ(Loads(buildIndex), before + 1)
          << "scene " << buildIndex << " did not load after " << kLoadingSeconds << " s";
      break;
    }
    world->RunFrame();
  }

  /// Holds the gas pedal of the gear the widgets show until `done` holds or `seconds` of
  /// game time pass, then lets go. Says whether `done` held.
  bool DriveUntil(const std::function<bool()>& done, double seconds) {
    GameObject& pedal = Shown(level().forwardAccelObj) ? *level().forwardAccelObj : *level().reverseAccelObj;
    world->Hold(pedal);
    const double until = Now() + seconds;
    while (!done() && Now() < until) world->RunFrame();
    world->Release(pedal);
    return done();
  }
  void SetGear(bool forward) {
    if (Shown(level().forwardAccelObj) != forward) Press("GearButton");
  }
  /// Level 1 has a wall 7.6 m behind the spawn point: backs into it until a hit counts.
  bool BackIntoTheWall() {
    SetGear(false);
    const int hitsBefore = level().currentHitIndex;
    return DriveUntil([&] { return level().currentHitIndex > hitsBefore; }, 8);
  }
  /// Forward gear, a second of gas away from the wall, then standing for a second.
  void PullAway() {
    SetGear(true);
    DriveUntil([] { return false; }, 1);
    world->AdvanceGameTime(1);
  }
  /// Level 1's parking spot lies straight ahead of the spawn point.
  bool DriveIntoTheSpot() {
    SetGear(true);
    return DriveUntil([&] { return Shown(level().parkingfillImageCanvas); }, 10);
  }

  /// The second barrier hit as the car reports it: the revive offer, then the indicator.
  void SecondHitAsTheCarReportsIt() {
    level().ShowRevivePanel();
    level().DecreaseHitChances();
  }
  /// Into the failed panel as a player gets there: the revive offer (opened by the car's
  /// own calls), its 4 s countdown, then the decline button.
  void FailTheLevel() {
    level().DecreaseHitChances();
    SecondHitAsTheCarReportsIt();
    world->AdvanceGameTime(kCountdownSeconds);
    Press("NoThanksButton");
    ASSERT_TRUE(Shown(level().gameFailedCanvas));
  }
  /// Wins the level through the car's call on reaching the spot, then the bar's 3 s.
  void CompleteTheLevel() {
    level().StartFillingParkingBar();
    world->AdvanceGameTime(kParkingSeconds);
    world->RunFrame();  // the complete panel starts
    ASSERT_TRUE(level().IsGameCompleted());
  }

  std::shared_ptr<std::array<int, 3>> loads;
  std::unique_ptr<platform::TestWorld> world;
  std::unique_ptr<AdRig> ads;
  /// The stand-in network's behaviour for the next `Install`.
  platform::AdNetworkSettings adNetwork = AdRig::Settings();
};

// ---------------------------------------------------------------------------------------
// Start-up

TEST_F(LevelFlow, FreshInstallPlaysLevelOneWithCarZeroInForwardGear) {
  Install();
  Play();
  EXPECT_EQ(level().CurrentLevel(), 0);
  EXPECT_EQ(level().levelNoTxt->text, "Level 1");
  EXPECT_EQ(level().LevelObject()->name(), level().levels->Levels[0]->Name());
  EXPECT_EQ(level().selectedCarNumber, 0);
  EXPECT_EQ(level().Player()->name(), level().carlist->Cars[0]->Name());
  EXPECT_EQ(Key("currentCamera"), 0);
  EXPECT_TRUE(store().HasKey("currentCamera"));
  EXPECT_TRUE(CameraOf(0)->enabled());
  EXPECT_FALSE(CameraOf(1)->enabled());

  EXPECT_TRUE(Shown(level().forwardAccelObj) && Shown(level().forwardGearObj));
  EXPECT_FALSE(Shown(level().reverseAccelObj) || Shown(level().reverseGearObj) || Shown(level().reversecamViewImage));
  EXPECT_TRUE(Shown(level().gamePlayCanvas));
  EXPECT_TRUE(ads->BannerShown());
  EXPECT_EQ(ads->banner().bannerView()->position(), platform::AdPosition::TopRight) << "moved for play";
  EXPECT_FALSE(ads->RectShown());
}

TEST_F(LevelFlow, StoredLevelInsideTheCatalogueIsPlayedAsIs) {
  for (int stored : {12, 149}) {
    SCOPED_TRACE(stored);
    Install();
    Set("currentlevel", stored);
    Play();
    EXPECT_EQ(level().CurrentLevel(), stored);
    EXPECT_EQ(level().levelNoTxt->text, "Level " + std::to_string(stored + 1));
    EXPECT_EQ(level().LevelObject()->name(), level().levels->Levels[stored]->Name());
  }
}

TEST_F(LevelFlow, LevelPastTheCatalogueIsDrawnFromTheLastSeventyAndTheKeyKeepsItsValue) {
  std::set<int> drawn;
  for (std::uint64_t seed : {1u, 2u, 3u, 7u, 42u, 1234u, 99991u, 31337u}) {
    SCOPED_TRACE(seed);
    Install(true, seed);
    Set("currentlevel", seed % 2 ? 150 : 151);
    Play();
    ASSERT_EQ(level().levels->Levels.size(), 150u);
    const int index = level().CurrentLevel();
    EXPECT_GE(index, 80);
    EXPECT_LE(index, 149);
    EXPECT_EQ(level().levelNoTxt->text, "Level " + std::to_string(index + 1));
    EXPECT_EQ(level().LevelObject()->name(), level().levels->Levels[index]->Name())
        << "the drawn level is the one built";
    EXPECT_EQ(Key("currentlevel"), seed % 2 ? 150 : 151) << "the draw is never stored";
    drawn.insert(index);
  }
  EXPECT_GT(drawn.size(), 3u) << "the draw follows the seed";
}

TEST_F(LevelFlow, DrawnLevelsCoverExactlyTheLastSeventy) {
  int lowest = 1000, highest = -1;
  for (std::uint64_t seed = 1; seed <= 500; ++seed) {
    Install(true, seed);
    Set("currentlevel", 150);
    Play();
    lowest = std::min(lowest, level().CurrentLevel());
    highest = std::max(highest, level().CurrentLevel());
  }
  EXPECT_EQ(lowest, 80);
  EXPECT_EQ(highest, 149);
}

TEST_F(LevelFlow, ReplayingADrawnLevelStoresAndReplaysThatLevel) {
  Install(true, 5);
  Set("currentlevel", 150);
  Play();
  const int drawn = level().CurrentLevel();
  OpenPause();
  Press("PauseReplayButton");
  EXPECT_EQ(Key("currentlevel"), drawn);
  ExpectLoadAfterTheDelay(kPlayScene, Now());
  EXPECT_EQ(level().CurrentLevel(), drawn);
}

TEST_F(LevelFlow, StoredLevelFarOutsideTheCatalogueStillPlaysOneOfItsLevels) {
  for (int stored : {-1, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(stored);
    Install();
    Set("currentlevel", stored);
    Play();
    const int index = level().CurrentLevel();
    ASSERT_GE(index, 0);
    ASSERT_LT(index, static_cast<int>(level().levels->Levels.size()));
    EXPECT_EQ(level().levelNoTxt->text, "Level " + std::to_string(index + 1));
    ASSERT_NE(level().LevelObject(), nullptr);
    EXPECT_EQ(level().LevelObject()->name(), level().levels->Levels[index]->Name());
    EXPECT_EQ(Key("currentlevel"), stored) << "the stored key is left alone";
  }
}

/// The play scene started on `catalogue` in place of the shipped one.
class LevelFlowWithFailedLevels : public LevelFlow {
 protected:
  void PlayOn(const core::LevelPrefabs& catalogue) {
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrame();  // built, not started: the level is not chosen yet
    level().levels = &catalogue;
    world->RunFrame();
  }
};

TEST_F(LevelFlowWithFailedLevels, FirstLevelMissingPlaysTheFirstThatLoadedAndSaysWhich) {
  const std::vector<core::PrefabRef>& shipped = GameCatalogues::Shared().levels().prefabs().Levels;
  // As the catalogue leaves it when level_000.json and level_001.json could not be read.
  const core::LevelPrefabs catalogue{{nullptr, nullptr, shipped[2], shipped[3]}};
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    Install();
    Set("currentlevel", stored);
    PlayOn(catalogue);
    EXPECT_EQ(level().CurrentLevel(), 2);
    EXPECT_EQ(level().levelNoTxt->text, "Level 3");
    ASSERT_NE(level().LevelObject(), nullptr);
    EXPECT_EQ(level().LevelObject()->name(), shipped[2]->Name());
    EXPECT_EQ(world->CountLogged("[Level] level " + std::to_string(stored + 1) +
                                 " could not be loaded; playing level 3 instead"),
              1);
    EXPECT_EQ(Key("currentlevel"), stored) << "the stored key is left alone";
  }
}

TEST_F(LevelFlowWithFailedLevels, NoLevelLoadedSaysSoAndTheSceneStillRuns) {
  const core::LevelPrefabs catalogue{{nullptr, nullptr}};
  Install();
  PlayOn(catalogue);
  EXPECT_EQ(level().LevelObject(), nullptr);
  EXPECT_EQ(world->CountLogged("[Level] level 1 could not be loaded, and no other level loaded either; there is "
                               "no level to play"),
            1);
  for (const std::string& line : world->logLines()) EXPECT_EQ(line.find("instead"), std::string::npos) << line;
  world->AdvanceGameTime(1);  // the car, the cameras and the panels go on without a level
  OpenPause();
  Press("PauseHomeButton");
  ExpectLoadAfterTheDelay(kMenuScene, Now());
}

// ---------------------------------------------------------------------------------------
// Cameras

TEST_F(LevelFlow, StoredCameraIsEnabledAndOneBeyondTheRigsFallsBackToTheFirst) {
  struct Case {
    std::optional<int> stored;
    int enabled;
  };
  for (const Case& c : {Case{std::nullopt, 0}, Case{1, 1}, Case{4, 4}, Case{5, 0}, Case{7, 0}}) {
    SCOPED_TRACE(c.stored.value_or(-1));
    Install();
    if (c.stored) Set("currentCamera", *c.stored);
    Play();
    ASSERT_EQ(level().cameras.size(), 5u);
    for (int rig = 0; rig < 5; ++rig) EXPECT_EQ(level().RigCamera(rig)->enabled(), c.enabled == rig) << rig;
    EXPECT_EQ(level().CurrentCamera(), c.enabled);
    EXPECT_EQ(Key("currentCamera"), c.enabled) << "written back";
  }
}

TEST_F(LevelFlow, CameraButtonCyclesTheRigsAndTheChoiceOutlivesAReload) {
  Install();
  Play();
  Press("CameraButton");
  EXPECT_FALSE(CameraOf(0)->enabled());
  EXPECT_TRUE(CameraOf(1)->enabled());
  EXPECT_EQ(Key("currentCamera"), 1);

  for (int rig = 2; rig < 5; ++rig) Press("CameraButton");
  ASSERT_EQ(level().CurrentCamera(), 4);
  Press("CameraButton");  // from the last rig back to the first
  EXPECT_TRUE(CameraOf(0)->enabled());
  EXPECT_FALSE(level().RigCamera(4)->enabled()) << "the previous rig is switched off";
  EXPECT_EQ(Key("currentCamera"), 0);

  Press("CameraButton");
  OpenPause();
  Press("PauseReplayButton");
  ExpectLoadAfterTheDelay(kPlayScene, Now());
  EXPECT_FALSE(CameraOf(0)->enabled());
  EXPECT_TRUE(CameraOf(1)->enabled()) << "the new scene starts on the chosen rig";
}

TEST_F(LevelFlow, CyclingASingleRigKeepsItOn) {
  Install();
  Play();
  level().cameras.resize(1);  // a scene with one rig
  Press("CameraButton");
  EXPECT_TRUE(CameraOf(0)->enabled());
  EXPECT_EQ(level().CurrentCamera(), 0);
  EXPECT_EQ(Key("currentCamera"), 0);
}

// ---------------------------------------------------------------------------------------
// Gear and pedals

TEST_F(LevelFlow, GearButtonSwapsThePedalsAndTheRearViewAndTellsTheCar) {
  Install();
  Play();
  GearEventCounter gearEvents;
  platform::Camera* rearView = car().reversecamera;
  ASSERT_NE(rearView, nullptr);

  Press("GearButton");
  EXPECT_FALSE(Shown(level().forwardAccelObj));
  EXPECT_TRUE(Shown(level().reverseAccelObj));
  EXPECT_FALSE(Shown(level().forwardGearObj));
  EXPECT_TRUE(Shown(level().reverseGearObj));
  EXPECT_TRUE(rearView->enabled());
  EXPECT_EQ(rearView->targetTexture, level().renderTexture) << "the rear view draws into the scene's texture";
  ASSERT_TRUE(Shown(level().reversecamViewImage));
  EXPECT_EQ(level().reversecamViewImage->GetComponent<platform::Image>()->renderTexture, level().renderTexture)
      << "and the image on screen shows that texture";
  EXPECT_FALSE(car().IsForwardGear());
  EXPECT_EQ(gearEvents.count, 1);

  Press("GearButton");
  EXPECT_TRUE(Shown(level().forwardAccelObj));
  EXPECT_FALSE(Shown(level().reverseAccelObj));
  EXPECT_TRUE(Shown(level().forwardGearObj));
  EXPECT_FALSE(Shown(level().reverseGearObj));
  EXPECT_FALSE(rearView->enabled());
  EXPECT_FALSE(Shown(level().reversecamViewImage));
  EXPECT_TRUE(car().IsForwardGear()) << "the car and the widgets stay in step";
  EXPECT_EQ(gearEvents.count, 2);
}

TEST_F(LevelFlow, PedalPressedBeforeTheCarExistsDoesNothing) {
  for (const char* pedal : {"GasPedal", "BrakePedal"}) {
    SCOPED_TRACE(pedal);
    Install();
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrame();  // the scene is built; nothing has started, so there is no car yet
    ASSERT_EQ(level().Player(), nullptr);
    world->Hold(Widget(pedal));  // pressed at the start of the frame in which the car is made
    ASSERT_NE(level().Player(), nullptr);
    SimpleCarController& made = car();
    EXPECT_FALSE(made.gasAccel);
    EXPECT_FALSE(made.isbreakpressed);
    const core::Vector3 start = made.transform().position();
    world->AdvanceGameTime(1);
    EXPECT_FALSE(made.gasAccel) << "the press was not passed on later either";
    EXPECT_FALSE(made.isbreakpressed);
    EXPECT_EQ(made.engineRPM, 0);
    EXPECT_LT((made.transform().position() - start).magnitude(), 0.01f) << "the car stands";
    world->Release(Widget(pedal));

    world->Hold(Widget(pedal));  // the same press once the car is there
    EXPECT_TRUE(std::string(pedal) == "GasPedal" ? made.gasAccel : made.isbreakpressed);
    world->Release(Widget(pedal));
  }
}

// ---------------------------------------------------------------------------------------
// Hits and revive

TEST_F(LevelFlow, TwoBarrierHitsOfferAReviveThatAWatchedVideoGrants) {
  Install();
  Play();
  const std::vector<GameObject*> indicators = level().hitchances;
  ASSERT_EQ(indicators.size(), 2u);

  ASSERT_TRUE(BackIntoTheWall());
  EXPECT_EQ(car().CollisionChance(), 1);
  EXPECT_FALSE(Shown(indicators[0]));
  EXPECT_TRUE(Shown(indicators[1]));
  EXPECT_FALSE(Shown(level().revivePanel)) << "one hit is allowed";
  EXPECT_TRUE(Shown(level().gamePlayCanvas));

  PullAway();
  ASSERT_TRUE(BackIntoTheWall());
  EXPECT_FALSE(Shown(indicators[0]));
  EXPECT_FALSE(Shown(indicators[1]));
  EXPECT_TRUE(Shown(level().revivePanel));
  EXPECT_FALSE(Shown(level().gamePlayCanvas));
  EXPECT_FALSE(level().IsGameFailed()) << "the offer decides";

  world->AdvanceGameTime(kPopInSeconds);
  Press("ReviveButton");
  EXPECT_EQ(Logged("Showing rewarded ad."), 1);
  EXPECT_TRUE(Shown(level().revivePanel)) << "nothing is granted before the video ends";
  ASSERT_TRUE(ads->WatchToTheEndAndClose());
  EXPECT_TRUE(Shown(level().gamePlayCanvas));
  EXPECT_FALSE(Shown(level().revivePanel));
  ASSERT_TRUE(Shown(&level().messageBoxPanel->gameObject()));
  EXPECT_EQ(level().messageBoxPanel->messageTxt->text, kRevivedMessage);
  EXPECT_TRUE(Shown(indicators[0]) && Shown(indicators[1]));
  EXPECT_EQ(level().currentHitIndex, 0);
  EXPECT_EQ(car().CollisionChance(), 0) << "the car was told";

  world->RunFrame();  // the message box starts and wires its close button
  Press("CloseButton");
  EXPECT_FALSE(Shown(&level().messageBoxPanel->gameObject()));

  PullAway();
  ASSERT_TRUE(BackIntoTheWall()) << "contacts count again after the revive";
  EXPECT_FALSE(Shown(indicators[0])) << "the count starts over";
  EXPECT_TRUE(Shown(indicators[1]));
  EXPECT_FALSE(Shown(level().revivePanel));
}

TEST_F(LevelFlow, DeclineButtonAppearsAfterFourSecondsOfEachOfferAndDecliningFails) {
  Install();
  Play();
  const RevivePanel& offer = *level().revivePanel->GetComponent<RevivePanel>();
  // Three offers (opened by the car's own calls on its hits): the first revived after 1.5 s
  // and then played on past its 4 s; the second revived after 1 s and offered again soon
  // after; the third left to run. Each must count its own 4 s from an empty bar.
  struct Offer {
    double reviveAfter;  ///< (s) -1: not revived
    double playFor;      ///< (s) of play after the revive
  };
  for (const Offer& o : {Offer{1.5, 3}, Offer{1, 0.5}, Offer{-1, 0}}) {
    SCOPED_TRACE(o.reviveAfter);
    level().DecreaseHitChances();
    SecondHitAsTheCarReportsIt();
    const double shown = Now();
    EXPECT_EQ(offer.fillBar->fillAmount(), 0);
    EXPECT_FALSE(Shown(offer.nothaksButton));
    const int noThanksBefore = world->CountLogged("no thanks");
    const double end = shown + (o.reviveAfter > 0 ? o.reviveAfter : kCountdownSeconds);
    for (;;) {
      world->RunFrame();
      if (Now() + kTolerance >= end) break;
      ASSERT_FALSE(Shown(offer.nothaksButton)) << Now() - shown << " s into the offer";
      EXPECT_NEAR(offer.fillBar->fillAmount(), (Now() - shown) / kCountdownSeconds, 1e-4);
    }
    if (o.reviveAfter < 0) {
      EXPECT_TRUE(Shown(offer.nothaksButton)) << "shown at the end of the countdown";
      EXPECT_EQ(world->CountLogged("no thanks"), noThanksBefore + 1);
      break;
    }
    Press("ReviveButton");
    ASSERT_TRUE(ads->WatchToTheEndAndClose());
    ASSERT_FALSE(Shown(level().revivePanel));
    ads->LetTheNextAdLoad();
    world->AdvanceGameTime(o.playFor);
    EXPECT_EQ(world->CountLogged("no thanks"), noThanksBefore) << "a closed offer counts no further";
    Press("CloseButton");  // the revive message would cover the next offer's buttons
  }

  Press("NoThanksButton");
  EXPECT_TRUE(level().IsGameFailed());
  EXPECT_TRUE(Shown(level().gameFailedCanvas));
  EXPECT_FALSE(Shown(level().revivePanel));
  EXPECT_FALSE(Shown(level().gamePlayCanvas));
  EXPECT_EQ(level().Player(), nullptr) << "the car is gone";
  EXPECT_EQ(level().LevelObject(), nullptr) << "the level is gone";
  EXPECT_EQ(world->engine().FindWithTag("Finish_Point"), nullptr);
  EXPECT_TRUE(ads->RectShown());
  EXPECT_FALSE(ads->BannerShown());
  EXPECT_EQ(Logged("Showing interstitial ad."), 0) << "no interstitial on failure";
}

TEST_F(LevelFlow, AVideoLeftBeforeItsRewardRevivesNothingAndTheNextOneCanRevive) {
  Install(true, std::nullopt);
  Play();
  level().DecreaseHitChances();
  SecondHitAsTheCarReportsIt();
  world->AdvanceGameTime(kPopInSeconds);
  Press("ReviveButton");
  ASSERT_TRUE(ads->LeaveVideo());
  world->AdvanceRealTime(1);
  EXPECT_TRUE(Shown(level().revivePanel)) << "no revive for a video left early";
  EXPECT_FALSE(Shown(&level().messageBoxPanel->gameObject()));
  EXPECT_EQ(level().currentHitIndex, 2);

  Press("ReviveButton");  // the next video has loaded meanwhile
  ASSERT_TRUE(ads->WatchToTheEndAndClose());
  EXPECT_FALSE(Shown(level().revivePanel));
  EXPECT_EQ(level().currentHitIndex, 0);
}

TEST_F(LevelFlow, ARewardThatArrivesAfterHomeIsDroppedSafely) {
  adNetwork.rewardedVideoSeconds = kLoadingSeconds + 2;  // still playing when the menu loads
  Install();
  Set("currentlevel", 7);
  Set("maxunlockedLevels", 7);
  Play();
  OpenPause();
  Press("PauseHomeButton");
  const double pressed = Now();
  // A second finger on SKIP LEVEL in the same frame: the loading screen covers it for the
  // pointer, so it reaches the level controller as a direct call.
  level().SkipLevel();
  ASSERT_TRUE(ads->FullScreenShowing());
  ExpectLoadAfterTheDelay(kMenuScene, pressed);
  ASSERT_EQ(GameManager::instance.get(), nullptr) << "the play scene has gone";
  ASSERT_TRUE(ads->WatchToTheEndAndClose());  // the reward comes now, with no level to take it
  world->AdvanceGameTime(kLoadingSeconds + 1);
  EXPECT_EQ(Key("currentlevel"), 7) << "nothing granted";
  EXPECT_EQ(Key("maxunlockedLevels"), 7);
  EXPECT_EQ(Loads(kPlayScene), 1) << "no reload from the dropped reward";
  EXPECT_EQ(Loads(kMenuScene), 1);
}

TEST_F(LevelFlow, BannersFollowThePlaySceneTopRightInPlayAndTheRectangleOnItsPanels) {
  Install();
  Play();
  const platform::BannerView& banner = *ads->banner().bannerView();
  const platform::BannerView& rect = *ads->rect().bannerView();
  EXPECT_TRUE(banner.isShown() && banner.position() == platform::AdPosition::TopRight);
  EXPECT_FALSE(rect.isShown());
  OpenPause();
  EXPECT_FALSE(banner.isShown());
  EXPECT_TRUE(rect.isShown() && rect.position() == platform::AdPosition::BottomLeft);
  Press("ResumeButton");
  EXPECT_TRUE(banner.isShown() && banner.position() == platform::AdPosition::TopRight);
  EXPECT_FALSE(rect.isShown());
  CompleteTheLevel();
  EXPECT_FALSE(banner.isShown());
  EXPECT_TRUE(rect.isShown() && rect.position() == platform::AdPosition::BottomLeft);
}

// ---------------------------------------------------------------------------------------
// Parking and completion

TEST_F(LevelFlow, ParkingBarFillsForExactlyThreeSecondsThenTheLevelIsWon) {
  Install();
  Play();
  ShownAt& barShown = level().parkingfillImageCanvas->AddComponent<ShownAt>();
  ShownAt& panelShown = level().gameCompleteCanvas->AddComponent<ShownAt>();
  platform::Image& bar = *level().parkingfillImage;

  ASSERT_TRUE(DriveIntoTheSpot());
  EXPECT_EQ(world->CountLogged("Game Complete"), 1) << "the car itself reported the spot";
  ASSERT_GE(barShown.at, 0);
  EXPECT_FALSE(Shown(level().gamePlayCanvas));
  EXPECT_FALSE(Shown(level().arrowIndicator));
  EXPECT_TRUE(Shown(level().fireworkParticleObj));
  const double due = barShown.at + kParkingSeconds;
  for (;;) {
    EXPECT_FALSE(Shown(level().gameCompleteCanvas)) << due - Now() << " s early";
    EXPECT_NEAR(bar.fillAmount(), (Now() - barShown.at) / kParkingSeconds, 1e-4) << "a linear fill";
    world->RunFrame();
    if (Now() + kTolerance >= due) break;
  }
  EXPECT_TRUE(Shown(level().gameCompleteCanvas)) << "shown in the first frame 3 s after the car entered the spot";
  EXPECT_DOUBLE_EQ(panelShown.at, Now());
  EXPECT_EQ(bar.fillAmount(), 1);
  EXPECT_TRUE(level().IsGameCompleted());
  EXPECT_TRUE(Shown(level().CameraVictoryPartiles));
  world->RunFrame();
  EXPECT_EQ(level().Player(), nullptr);
  EXPECT_EQ(level().LevelObject(), nullptr);
  EXPECT_FALSE(ads->BannerShown()) << "hidden on winning";
  EXPECT_TRUE(ads->RectShown());
}

TEST_F(LevelFlow, WinningPaysTheShownRewardOnce) {
  std::set<int> rewards;
  for (std::uint64_t seed : {3u, 17u, 256u, 9001u, 123456u}) {
    SCOPED_TRACE(seed);
    Install(true, seed);
    Set("coins", 1000);
    Play();
    CompleteTheLevel();
    const platform::Text* shown = level().gameCompleteCanvas->GetComponent<LevelCompletePanel>()->rewardAmountTxt;
    const int paid = Key("coins") - 1000;
    EXPECT_GE(paid, 200);
    EXPECT_LE(paid, 419);
    EXPECT_EQ(shown->text, std::to_string(paid));
    world->AdvanceGameTime(2);
    EXPECT_EQ(Key("coins"), 1000 + paid) << "paid once";
    rewards.insert(paid);
  }
  EXPECT_GT(rewards.size(), 1u) << "the reward is drawn";
}

TEST_F(LevelFlow, CompletionUnlocksAtTheHighestLevelAndNextMovesOn) {
  struct Case {
    std::optional<int> current, max;
    int maxAfterWin;
    int currentAfterNext;
  };
  for (const Case& c : {Case{std::nullopt, std::nullopt, 1, 1}, Case{3, 10, 10, 4}, Case{7, 7, 8, 8},
                        Case{10, 3, 11, 11}, Case{150, 150, 151, 151}, Case{INT32_MAX, 5, INT32_MAX, INT32_MAX}}) {
    SCOPED_TRACE(c.current.value_or(-1));
    Install();
    if (c.current) Set("currentlevel", *c.current);
    if (c.max) Set("maxunlockedLevels", *c.max);
    Play();
    CompleteTheLevel();
    EXPECT_EQ(Key("maxunlockedLevels"), c.maxAfterWin);
    EXPECT_EQ(Key("currentlevel"), c.current.value_or(0)) << "winning does not move on by itself";
    const bool unlocked = c.maxAfterWin != c.max.value_or(0);
    EXPECT_EQ(world->CountLogged("Max unlocked levels " + std::to_string(c.maxAfterWin)), unlocked ? 1 : 0);

    if (ads->FullScreenShowing()) {
      ASSERT_TRUE(ads->WatchToTheEndAndClose()) << "the win's interstitial";
    }
    world->AdvanceGameTime(kPopInSeconds);
    EXPECT_TRUE(ads->RectShown());
    Press("NextButton");
    EXPECT_EQ(Key("currentlevel"), c.currentAfterNext);
    EXPECT_TRUE(Shown(level().loadingCanvas));
    EXPECT_FALSE(ads->RectShown()) << "the win's rectangle banner is put away";
    ExpectLoadAfterTheDelay(kPlayScene, Now());
    const int expected = c.currentAfterNext < 150 ? c.currentAfterNext : -1;
    if (expected >= 0) {
      EXPECT_EQ(level().CurrentLevel(), expected);
    } else {
      EXPECT_GE(level().CurrentLevel(), 80) << "past the catalogue: a drawn level";
    }
  }
}

TEST_F(LevelFlow, AtTheLargestLevelNumberWinningNextAndSkipKeepEveryUnlock) {
  Install();
  Set("currentlevel", INT32_MAX);
  Set("maxunlockedLevels", INT32_MAX);
  Play();
  // Driven all the way into the spot through the pedals, as a player would.
  const Autopilot& driver = world->engine().CreateObject("Driver").AddComponent<Autopilot>();
  const double giveUpAt = Now() + driver.timeLimit + kParkingSeconds + 1;
  while (!level().IsGameCompleted() && Now() < giveUpAt) world->RunFrame();
  ASSERT_TRUE(level().IsGameCompleted()) << driver.failure();
  ASSERT_TRUE(ads->WatchToTheEndAndClose()) << "the win's interstitial";
  EXPECT_EQ(Key("maxunlockedLevels"), INT32_MAX) << "no level number past the largest, and none lost";
  EXPECT_EQ(Key("currentlevel"), INT32_MAX);

  world->AdvanceGameTime(kPopInSeconds);
  Press("NextButton");
  EXPECT_EQ(Key("currentlevel"), INT32_MAX);
  ExpectLoadAfterTheDelay(kPlayScene, Now());
  EXPECT_GE(level().CurrentLevel(), 80) << "a drawn level";

  const ShownAt& loading = level().loadingCanvas->AddComponent<ShownAt>();
  Press("SkipButton");
  ASSERT_TRUE(ads->WatchToTheEndAndClose());
  EXPECT_EQ(Key("currentlevel"), INT32_MAX);
  EXPECT_EQ(Key("maxunlockedLevels"), INT32_MAX);
  ExpectLoadAfterTheDelay(kPlayScene, loading.at);  // from the reward, at the video's end
  EXPECT_GE(level().CurrentLevel(), 80);
}

TEST_F(LevelFlow, InterstitialIsRequestedFromTheThirdLevelOn) {
  for (int index : {0, 1, 2, 3, 151}) {
    SCOPED_TRACE(index);
    Install();
    Set("currentlevel", index);
    Set("maxunlockedLevels", 200);
    Play();
    CompleteTheLevel();
    const bool due = level().CurrentLevel() >= 2;
    EXPECT_EQ(Logged("Showing interstitial ad."), due ? 1 : 0);
    EXPECT_EQ(ads->FullScreenShowing(), due);
  }
}

TEST_F(LevelFlow, ClosingTheWinInterstitialChangesNothing) {
  Install();
  Set("currentlevel", 2);
  Play();
  CompleteTheLevel();
  ASSERT_TRUE(ads->FullScreenShowing());
  ASSERT_TRUE(ads->WatchToTheEndAndClose());
  world->RunFrame();
  EXPECT_TRUE(Shown(level().gameCompleteCanvas));
  EXPECT_FALSE(Shown(level().loadingCanvas));
}

// ---------------------------------------------------------------------------------------
// Skip

TEST_F(LevelFlow, SkipRewardUnlocksOnlyFromTheHighestLevelThenReloads) {
  struct Case {
    int current, max;
    bool fromFailedPanel;
    int currentAfter, maxAfter;
  };
  for (const Case& c :
       {Case{7, 7, false, 8, 8}, Case{7, 7, true, 8, 8}, Case{3, 7, false, 3, 7}, Case{3, 7, true, 3, 7},
        Case{150, 150, true, 151, 151}, Case{INT32_MAX, INT32_MAX, true, INT32_MAX, INT32_MAX}}) {
    SCOPED_TRACE(std::to_string(c.current) + (c.fromFailedPanel ? " failed panel" : " play interface"));
    Install();
    Set("currentlevel", c.current);
    Set("maxunlockedLevels", c.max);
    Play();
    const ShownAt& loading = level().loadingCanvas->AddComponent<ShownAt>();
    if (c.fromFailedPanel) {
      FailTheLevel();
      world->AdvanceGameTime(kPopInSeconds);
      Press("SkipLevelButton");
    } else {
      Press("SkipButton");
    }
    EXPECT_EQ(Logged("Showing rewarded ad."), 1);
    EXPECT_FALSE(Shown(level().loadingCanvas)) << "nothing before the video ends";
    ASSERT_TRUE(ads->WatchToTheEndAndClose());
    EXPECT_EQ(Key("currentlevel"), c.currentAfter);
    EXPECT_EQ(Key("maxunlockedLevels"), c.maxAfter);
    EXPECT_TRUE(Shown(level().loadingCanvas));
    ExpectLoadAfterTheDelay(kPlayScene, loading.at);  // from the reward, at the video's end
    if (c.currentAfter < 150) {
      EXPECT_EQ(level().levelNoTxt->text, "Level " + std::to_string(c.currentAfter + 1));
    }
  }
}

TEST_F(LevelFlow, RewardsAndPressesDuringAReloadAreIgnored) {
  Install();
  Set("currentlevel", 7);
  Set("maxunlockedLevels", 7);
  Play();
  const ShownAt& loading = level().loadingCanvas->AddComponent<ShownAt>();
  Press("SkipButton");
  ASSERT_TRUE(ads->WatchToTheEndAndClose());
  const double reloadFrom = loading.at;
  ASSERT_TRUE(Shown(level().loadingCanvas));
  // The loading screen covers the buttons, so a press during the wait reaches the level
  // controller only as a direct call: a second skip, whose video is watched to its end
  // over the loading screen, then a replay and a home.
  ads->LetTheNextAdLoad();
  level().SkipLevel();
  ASSERT_TRUE(ads->WatchToTheEndAndClose());
  level().Replay();
  level().Home();
  EXPECT_EQ(Key("currentlevel"), 8) << "the second reward and the replay are ignored";
  EXPECT_EQ(Key("maxunlockedLevels"), 8);
  ExpectLoadAfterTheDelay(kPlayScene, reloadFrom);
  world->AdvanceGameTime(kLoadingSeconds + 1);
  EXPECT_EQ(Loads(kPlayScene), 2) << "one reload";
  EXPECT_EQ(Loads(kMenuScene), 0) << "the home press was ignored";
  EXPECT_EQ(level().CurrentLevel(), 8);
}

// ---------------------------------------------------------------------------------------
// Home, pause and settings

TEST_F(LevelFlow, HomePressedTwiceLoadsTheMenuOnce) {
  Install();
  Play();
  OpenPause();
  Press("PauseHomeButton");
  const double pressed = Now();
  EXPECT_TRUE(Shown(level().loadingCanvas));
  // A second press in the same frame (a second finger) reaches the level controller only
  // as a direct call: the loading screen already covers the button for the pointer.
  level().Home();
  Press("PauseHomeButton");  // a later press lands on the loading screen
  ExpectLoadAfterTheDelay(kMenuScene, pressed);
  EXPECT_NE(world->engine().Find("MainMenuCanvas"), nullptr);
  world->AdvanceGameTime(kLoadingSeconds + 1);
  EXPECT_EQ(Loads(kMenuScene), 1);
  EXPECT_EQ(Loads(kPlayScene), 1);
}

TEST_F(LevelFlow, SettingsCloseAtOnceUnlessAnInterstitialIsShownFirst) {
  struct Case {
    bool coordinator;
    bool interstitialLoaded;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.coordinator ? "coordinator" : "no coordinator") +
                 (c.interstitialLoaded ? ", loaded" : ""));
    Install(c.coordinator, std::nullopt,
            c.interstitialLoaded ? std::vector<platform::AdFormat>{} : std::vector{platform::AdFormat::Interstitial});
    Play();
    Press("SettingsButton");
    ASSERT_TRUE(Shown(level().settingsCanvas));
    Press("SettingsClose");
    if (!(c.coordinator && c.interstitialLoaded)) {
      EXPECT_FALSE(Shown(level().settingsCanvas));
      EXPECT_EQ(Logged("Showing interstitial ad."), 0);
      continue;
    }
    EXPECT_EQ(Logged("Showing interstitial ad."), 1);
    EXPECT_TRUE(Shown(level().settingsCanvas)) << "open until the interstitial is closed";
    world->AdvanceGameTime(2);
    EXPECT_TRUE(Shown(level().settingsCanvas));
    ASSERT_TRUE(ads->WatchToTheEndAndClose());
    EXPECT_FALSE(Shown(level().settingsCanvas));
  }
}

TEST_F(LevelFlow, PopInGrowsFromNothingToFullSizeInHalfASecondEveryShowing) {
  Install();
  Play();
  PanelPopupAnimation* popIn = level().gamePauseCanvas->GetComponentInChildren<PanelPopupAnimation>(true);
  ASSERT_NE(popIn, nullptr);
  // A linear curve shows the whole growth; the scene's own curve is checked at both ends.
  for (platform::Ease ease : {platform::Ease::Linear, popIn->easetype}) {
    popIn->easetype = ease;
    for (int showing = 0; showing < 2; ++showing) {
      SCOPED_TRACE(showing);
      Press("PauseButton");
      const double shown = Now();
      const GameObject& window = popIn->gameObject();
      EXPECT_EQ(window.transform().localScale().x, 0) << "from nothing";
      while (Now() + kTolerance < shown + kPopInSeconds) {
        if (ease == platform::Ease::Linear) {
          EXPECT_NEAR(window.transform().localScale().x, (Now() - shown) / kPopInSeconds, 1e-4);
        }
        world->RunFrame();
      }
      EXPECT_EQ(window.transform().localScale(), (core::Vector3{1, 1, 1})) << "full size at 0.5 s";
      Press("ResumeButton");
      EXPECT_FALSE(Shown(level().gamePauseCanvas));
    }
  }
}

// ---------------------------------------------------------------------------------------
// No rewarded video, no ad coordinator

TEST_F(LevelFlow, WithoutAVideoOrACoordinatorNothingIsGrantedAndPlayGoesOn) {
  for (bool coordinator : {true, false}) {
    SCOPED_TRACE(coordinator ? "no video ready" : "no coordinator");
    Install(coordinator, std::nullopt, {platform::AdFormat::Rewarded});
    Set("currentlevel", 7);
    Set("maxunlockedLevels", 7);
    Play();

    Press("SkipButton");
    level().DecreaseHitChances();
    SecondHitAsTheCarReportsIt();  // the car's calls on its second hit
    world->AdvanceGameTime(kPopInSeconds);
    Press("ReviveButton");
    Press("ReviveButton");  // the player may try again
    EXPECT_TRUE(Shown(level().revivePanel)) << "no revive";
    EXPECT_FALSE(Shown(level().gamePlayCanvas));
    world->AdvanceGameTime(kCountdownSeconds);
    Press("NoThanksButton");
    ASSERT_TRUE(Shown(level().gameFailedCanvas));
    world->AdvanceGameTime(kPopInSeconds);
    Press("SkipLevelButton");
    world->AdvanceGameTime(1);
    EXPECT_FALSE(Shown(level().loadingCanvas)) << "no skip";
    EXPECT_EQ(Key("currentlevel"), 7);
    EXPECT_EQ(Key("maxunlockedLevels"), 7);
    EXPECT_EQ(Logged("Rewarded ad is not ready yet."), coordinator ? 4 : 0) << "each press asked the coordinator";
    EXPECT_EQ(Logged("Showing rewarded ad."), 0);

    Press("FailedHomeButton");
    ExpectLoadAfterTheDelay(kMenuScene, Now());
  }
}

TEST_F(LevelFlow, WithoutACoordinatorALevelIsStillWonAndLeft) {
  Install(false);
  Set("currentlevel", 2);
  Play();
  CompleteTheLevel();
  EXPECT_TRUE(Shown(level().gameCompleteCanvas));
  EXPECT_EQ(Key("maxunlockedLevels"), 3);
  EXPECT_GE(Key("coins"), 200);
  world->AdvanceGameTime(kPopInSeconds);
  Press("ReplayButton");
  ExpectLoadAfterTheDelay(kPlayScene, Now());
  EXPECT_EQ(level().CurrentLevel(), 2);
  EXPECT_EQ(Logged("Showing interstitial ad."), 0);
  EXPECT_EQ(Logged("Interstitial ad is not ready yet."), 0) << "nothing reaches a slot without the coordinator";
}

}  // namespace
