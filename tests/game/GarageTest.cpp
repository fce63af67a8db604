#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameScenes.h"
#include "cameras/CameraOrbit.h"
#include "core/CarData.h"
#include "core/Mathf.h"
#include "core/Quaternion.h"
#include "core/Vector2.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Transform.h"
#include "platform/ads/AdOutcome.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/CarGarageManager.h"
#include "shell/MainMenuManager.h"
#include "tests/game/AdRig.h"
#include "tests/game/FingerDrag.h"
#include "tests/store/StoreTestSupport.h"
#include "vehicle/CarCatalogue.h"
#include "vehicle/SimpleCarController.h"

namespace Mathf = core::Mathf;
using platform::GameObject;

namespace {

/// The menu scene after the boot scene's ad start-up, with the player's saved keys as
/// `saved` leaves them; `Open` then presses PLAY to reach the garage.
class Garage : public ::testing::Test {
 protected:
  // The ad rig was built on the world, so it goes first. Enter keeps the same order when a test
  // calls it again.
  void TearDown() override {
    ads.reset();
    world.reset();
  }

  void Enter(const std::function<void(platform::KeyValueStore&)>& saved = {},
             const GameCatalogues& catalogues = GameCatalogues::Shared(),
             platform::AdOutcome video = platform::AdOutcome::Fill) {
    ads.reset();
    world.reset();
    platform::EngineConfig config;
    config.scenes = GameScenes(catalogues);
    config.ads = AdRig::Network();
    config.screen = screen;
    config.store = std::move(nextStore);
    world = std::make_unique<platform::TestWorld>(std::move(config));
    ads = std::make_unique<AdRig>(*world, true, false);
    ads->network.Script(platform::AdFormat::Rewarded, video);
    ads->StartUp();
    if (saved) saved(world->store());
    (void)world->engine().LoadSceneAsync(kMenuScene);
    world->RunFrames(2);  // loads, then starts
    ASSERT_NE(MainMenuManager::instance.get(), nullptr);
  }
  void Open(const std::function<void(platform::KeyValueStore&)>& saved = {},
            const GameCatalogues& catalogues = GameCatalogues::Shared(),
            platform::AdOutcome video = platform::AdOutcome::Fill) {
    Enter(saved, catalogues, video);
    Press("PlayButton");
    world->RunFrames(2);  // the garage starts
  }

  static const std::vector<core::CarData>& Records() { return GameCatalogues::Shared().cars().garage; }
  static int LastCar() { return static_cast<int>(Records().size()) - 1; }

  GameObject* Find(std::string_view name) { return world->engine().Find(name); }
  // Throws with the name when the widget is missing, where a null pointer would crash the whole
  // test run. Checks that something is not shown use Find, which returns null.
  GameObject& Widget(std::string_view name) {
    GameObject* found = Find(name);
    if (!found) throw std::logic_error("nothing named " + std::string(name) + " is shown");
    return *found;
  }
  void Press(std::string_view name) { world->Press(Widget(name)); }
  bool Clickable(std::string_view name) { return Widget(name).GetComponent<platform::Button>()->interactable; }
  std::string TextOf(std::string_view name) { return Widget(name).GetComponent<platform::Text>()->text; }
  float Fill(std::string_view bar) { return Widget(bar).GetComponent<platform::Image>()->fillAmount(); }
  CarGarageManager& garage() { return *world->engine().FindObjectOfType<CarGarageManager>(); }
  // With -1 for an absent key a test can tell a key that was never written from a stored 0.
  int Key(const std::string& name, int absent = -1) { return world->store().GetInt(name, absent); }
  int Coins() { return Key("coins", 0); }

  /// The car on show, as the player reads it: the model's name and what the screen offers.
  void ExpectOwnedOnShow(int car) {
    ASSERT_NE(garage().displayedCar(), nullptr);
    EXPECT_EQ(garage().displayedCar()->name(), Records()[car].carPrefab->Name());
    EXPECT_NE(Find("GarageNext"), nullptr) << "an owned car can be driven";
    EXPECT_EQ(Find("CarPriceBlock"), nullptr);
    EXPECT_EQ(Find("BuyCar"), nullptr) << "an owned car cannot be bought again";
    EXPECT_EQ(Find("UnlockCarByVideo"), nullptr);
    // Showing an owned car also selects it: the key must hold this car without any further press.
    EXPECT_EQ(Key("selectedcar"), car);
    EXPECT_EQ(Key("CarPurchased" + std::to_string(car)), 1);
  }
  // Leaves "selectedcar" alone, because a locked car on show does not change it; tests that care
  // check for the last owned car themselves.
  void ExpectLockedOnShow(int car) {
    ASSERT_NE(garage().displayedCar(), nullptr);
    EXPECT_EQ(garage().displayedCar()->name(), Records()[car].carPrefab->Name());
    EXPECT_EQ(Find("GarageNext"), nullptr) << "a locked car cannot be driven";
    EXPECT_NE(Find("BuyCar"), nullptr);
    EXPECT_NE(Find("UnlockCarByVideo"), nullptr);
    EXPECT_EQ(TextOf("CarPrice"), std::to_string(Records()[car].carPrice));
    // Only 1 means owned, so an absent key, read here as 0, and any other number both count as
    // locked.
    EXPECT_NE(Key("CarPurchased" + std::to_string(car), 0), 1);
  }

  /// A one-finger drag from `from` by `by` (pixels) over a few frames, then the finger
  /// lifts and the view is given a second to come to rest.
  void Drag(core::Vector2 from, core::Vector2 by) {
    FingerDrag(*world, from, by, 6);
    world->AdvanceGameTime(2);
  }
  /// A point of the screen where a finger lands on the garage's rotate area and nothing else.
  core::Vector2 FreePoint() {
    const GameObject& area = Widget("GarageRotateArea");
    for (float y = 0.9f; y > 0.1f; y -= 0.05f) {
      for (float x = 0.1f; x < 0.9f; x += 0.05f) {
        const core::Vector2 point{x * static_cast<float>(screen.width), y * static_cast<float>(screen.height)};
        if (world->engine().ui().PressTargetAt(point) == &area) return point;
      }
    }
    throw std::logic_error("the rotate area is covered everywhere");
  }
  platform::Transform& View() { return Widget("GarageCamera").transform(); }
  float Yaw() { return View().eulerAngles().y; }
  /// Where the player sees a world point: pixels, and whether it is in front of the camera
  /// and on the screen.
  bool OnScreen(core::Vector3 point) {
    const core::Vector3 seen = Widget("GarageCamera").GetComponent<platform::Camera>()->WorldToScreenPoint(point);
    return seen.z > 0 && seen.x > 0 && seen.x < static_cast<float>(screen.width) && seen.y > 0 &&
           seen.y < static_cast<float>(screen.height);
  }

  platform::Screen screen;                             ///< the next world's screen
  std::unique_ptr<platform::KeyValueStore> nextStore;  ///< the next world's save; empty: in memory
  std::unique_ptr<platform::TestWorld> world;
  std::unique_ptr<AdRig> ads;
};

TEST_F(Garage, AFreshInstallShowsCarZeroOwnedAndSelectedInTheLitCorner) {
  // Enter and not Open, so that the store can be read before the garage has run: car 0 becomes
  // owned when the garage first opens, not at install.
  Enter();
  EXPECT_EQ(Find("GarageCamera"), nullptr) << "the 3D corner waits for the garage";
  EXPECT_EQ(Key("CarPurchased0"), -1) << "nothing owned before the garage first opens";
  Press("PlayButton");
  world->RunFrames(2);

  ExpectOwnedOnShow(0);
  EXPECT_FALSE(Clickable("CarPrevious"));
  EXPECT_TRUE(Clickable("CarNext"));
  for (int car = 1; car <= LastCar(); ++car) EXPECT_EQ(Key("CarPurchased" + std::to_string(car)), -1);
  EXPECT_EQ(TextOf("GarageCoinBalance"), "0");

  // The model stands still on the stand, kept quiet: it is not the car of a level.
  GameObject& model = *garage().displayedCar();
  EXPECT_TRUE(model.GetComponent<platform::Rigidbody>()->isKinematic());
  EXPECT_NE(SimpleCarController::instance.get(), model.GetComponent<SimpleCarController>());
  for (const char* part : {"GarageCamera", "GarageFloor"}) EXPECT_NE(Find(part), nullptr) << part;
  EXPECT_TRUE(Widget("GarageCamera").GetComponent<platform::Camera>()->enabled());

  // On to the mode selection and back out to the main menu: the corner goes with the screen.
  Press("GarageNext");
  EXPECT_EQ(Find("GarageCamera"), nullptr);
  Press("ModeSelectionCanvasBack");
  EXPECT_NE(Find("GarageCamera"), nullptr);
  Press("GarageCanvasBack");
  EXPECT_EQ(Find("GarageCamera"), nullptr);
  EXPECT_EQ(Find("GarageFloor"), nullptr);
}

// Coins one short of the second car's price, and exactly enough.
TEST_F(Garage, BuyingTakesThePriceOnlyWhenTheCoinsReachItAndTheBalanceDropsAtOnce) {
  const int price = Records()[1].carPrice;
  ASSERT_GT(price, 0);
  // One coin short must change nothing, and the exact price must be enough and leave 0. Each pass
  // opens a new world, so the refused attempt does not carry over into the second.
  for (const int coins : {price - 1, price}) {
    SCOPED_TRACE("coins " + std::to_string(coins));
    Open([coins](platform::KeyValueStore& store) { store.SetInt("coins", coins); });
    EXPECT_EQ(TextOf("GarageCoinBalance"), std::to_string(coins));
    Press("CarNext");
    ExpectLockedOnShow(1);
    Press("BuyCar");
    if (coins < price) {
      ExpectLockedOnShow(1);
      EXPECT_EQ(Coins(), coins) << "nothing is taken";
      EXPECT_EQ(Key("selectedcar"), 0) << "the last owned car stays the one to drive";
      EXPECT_EQ(TextOf("GarageCoinBalance"), std::to_string(coins));
      continue;
    }
    // The same press that was refused above now turns the locked screen into the owned one, with
    // no extra step to select the car.
    ExpectOwnedOnShow(1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(TextOf("GarageCoinBalance"), "0") << "the balance drops with the purchase";
    Press("GarageCanvasBack");
    EXPECT_EQ(TextOf("CoinBalance"), "0") << "and the main menu's balance too";
  }
}

/// The int keys of the save as another process reads it while the game still runs.
std::map<std::string, int> SavedInAnotherProcess(const std::filesystem::path& file) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("no pipe");
  const pid_t child = fork();
  if (child == 0) {
    ::close(out[0]);
    const platform::SaveContents contents = platform::SqliteKeyValueStore::ReadValues(file);
    if (contents.status != platform::SqliteOpenStatus::Opened) _exit(2);
    std::string lines;
    for (const platform::StoreEntry& entry : contents.values.Entries()) {
      if (!entry.isFloat) lines += entry.key + " " + std::to_string(entry.intValue) + "\n";
    }
    const bool sent = ::write(out[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
    _exit(sent ? 0 : 3);
  }
  ::close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t got = 0; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, buffer + got);
  ::close(out[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the other process could not read the save");
  }
  std::map<std::string, int> keys;
  for (size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    const size_t space = line.rfind(' ');
    keys[line.substr(0, space)] = std::stoi(line.substr(space + 1));
  }
  return keys;
}

// Coins down and the car owned are one commit of the save. Refused after its first row (a
// failing disk), the file holds neither half while the game goes on with both in memory,
// and both land with the next change; a copy opening the save after a purchase sees both.
TEST_F(Garage, APurchaseReachesTheSaveWholeOrNotAtAll) {
  const int price = Records()[1].carPrice;
  store_test::TempDir dir;
  for (const bool refusedHalfway : {true, false}) {
    SCOPED_TRACE(refusedHalfway ? "refused halfway" : "written");
    const std::filesystem::path file = dir.Path() / (refusedHalfway ? "refused.db" : "written.db");
    auto opened = platform::SqliteKeyValueStore::Open(file);
    ASSERT_EQ(opened.status, platform::SqliteOpenStatus::Opened) << opened.reason;
    platform::SqliteKeyValueStore& save = *opened.store;
    nextStore = std::move(opened.store);
    Open([price](platform::KeyValueStore& store) { store.SetInt("coins", price + 5); });
    Press("CarNext");
    int rows = 0;
    if (refusedHalfway) save.SetRowWrittenHook([&rows](std::string_view) { return ++rows < 2; });
    Press("BuyCar");
    ExpectOwnedOnShow(1);
    EXPECT_EQ(TextOf("GarageCoinBalance"), "5");

    std::map<std::string, int> saved = SavedInAnotherProcess(file);
    if (refusedHalfway) {
      EXPECT_GT(rows, 1) << "the refusal came after a row of the purchase";
      EXPECT_EQ(saved["coins"], price + 5);
      EXPECT_EQ(saved.count("CarPurchased1"), 0u);
      save.SetRowWrittenHook({});
      Press("CarPrevious");  // the next change
      saved = SavedInAnotherProcess(file);
      EXPECT_EQ(saved["selectedcar"], 0);
    } else {
      EXPECT_EQ(saved["selectedcar"], 1);
    }
    EXPECT_EQ(saved["coins"], 5);
    EXPECT_EQ(saved["CarPurchased1"], 1);
    world.reset();  // the game closes before its save's folder goes
  }
}

TEST_F(Garage, ADearCarStaysLockedWithItsPriceAndTheSelectionKeepsTheLastOwnedCar) {
  const int dearest = LastCar();
  const int price = Records()[dearest].carPrice;
  Open([price](platform::KeyValueStore& store) {
    store.SetInt("coins", price - 1000);
    // Car 1 is owned and selected, so the garage opens on it and the first CarNext lands on car 2,
    // where the loop starts.
    store.SetInt("CarPurchased1", 1);
    store.SetInt("selectedcar", 1);
  });
  ExpectOwnedOnShow(1);
  for (int car = 2; car <= dearest; ++car) {
    Press("CarNext");
    ExpectLockedOnShow(car);
    EXPECT_EQ(Key("selectedcar"), 1);
  }
  // The coins are 1000 short of the price of the car on show, so this press must leave both the
  // lock and the balance as they were.
  Press("BuyCar");
  ExpectLockedOnShow(dearest);
  EXPECT_EQ(Coins(), price - 1000);
  // CarPurchased3 holding 2 is not ownership.
  world->store().SetInt("CarPurchased3", 2);
  // Takes dearest minus 3 presses, for example two from car 5, and so comes to car 3 after its key
  // was changed.
  for (int car = dearest; car > 3; --car) Press("CarPrevious");
  ExpectLockedOnShow(3);
}

TEST_F(Garage, AGrantedVideoUnlocksAndSelectsTheCarOnShowWithoutTouchingTheBalance) {
  Open([](platform::KeyValueStore& store) { store.SetInt("coins", 100); });
  // Two presses skip over car 1, which lets the end of the test show that the reward went to car 2
  // and not to the next locked car in the list.
  Press("CarNext");
  Press("CarNext");
  ExpectLockedOnShow(2);
  Press("UnlockCarByVideo");
  // The video gets a frame to come up before it is watched; the car is granted through the video's
  // end, not by the press.
  world->RunFrame();
  ASSERT_TRUE(ads->WatchToTheEndAndClose());
  ExpectOwnedOnShow(2);
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(Key("CarPurchased1"), -1) << "only the car on show";
}

TEST_F(Garage, AVideoLeftBeforeItsEndOrNotThereGrantsNothing) {
  for (const platform::AdOutcome outcome : {platform::AdOutcome::LeaveBeforeReward, platform::AdOutcome::NoFill}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    Open({}, GameCatalogues::Shared(), outcome);
    Press("CarNext");
    Press("UnlockCarByVideo");
    world->RunFrame();
    if (outcome == platform::AdOutcome::LeaveBeforeReward) {
      ASSERT_TRUE(ads->LeaveVideo());
    } else {
      // With no fill there is no video to leave, so the press must not have put anything
      // full-screen over the garage.
      EXPECT_FALSE(ads->FullScreenShowing());
    }
    world->RunFrames(2);
    ExpectLockedOnShow(1);
    EXPECT_EQ(Key("selectedcar"), 0);
  }
}

TEST_F(Garage, TheArrowsStopAtBothEndsWithoutWrappingRound) {
  Open();
  Press("CarPrevious");  // not clickable at car 0
  EXPECT_EQ(garage().shownCar(), 0);
  for (int car = 1; car <= LastCar(); ++car) {
    EXPECT_TRUE(Clickable("CarNext"));
    Press("CarNext");
    EXPECT_EQ(garage().shownCar(), car);
    EXPECT_TRUE(world->Logged("next button is clicked" + std::to_string(car)));
    EXPECT_TRUE(Clickable("CarPrevious"));
  }
  EXPECT_FALSE(Clickable("CarNext"));
  Press("CarNext");
  EXPECT_EQ(garage().shownCar(), LastCar()) << "no wrap-around to the first car";
  // Called directly at the ends, the model is made again on the same car.
  garage().NextCar();
  // A direct call gets past the button that is no longer clickable, so the limit has to hold in
  // NextCar itself.
  EXPECT_EQ(garage().shownCar(), LastCar());
  // One line comes from reaching the last car by the arrow and one from the direct call. The press
  // on the unclickable arrow in between logged nothing, or there would be three.
  EXPECT_EQ(world->CountLogged("next button is clicked" + std::to_string(LastCar())), 2);
  for (int car = LastCar() - 1; car >= 0; --car) {
    Press("CarPrevious");
    EXPECT_EQ(garage().shownCar(), car);
    EXPECT_TRUE(world->Logged("previous button is clicked" + std::to_string(car)));
  }
  EXPECT_FALSE(Clickable("CarPrevious"));
  garage().PreviousCar();
  EXPECT_EQ(garage().shownCar(), 0);
  ExpectOwnedOnShow(0);
  // Models replaced along the way get these frames to be removed before the controllers are
  // counted.
  world->RunFrames(2);
  EXPECT_EQ(world->engine().FindObjectsOfType<SimpleCarController>().size(), 1u) << "one model on show at a time";
}

TEST_F(Garage, TheBarsShowEachCarsRecordAsItStandsAndAHalfIsHalfFilled) {
  CarCatalogueLoad load = CarCatalogue::LoadShipped();
  ASSERT_TRUE(load.ok()) << load.error;
  // Car 1 gets chosen figures so that a half, a quarter, a full and an empty bar are all covered,
  // whatever the shipped cars hold.
  load.cars[1].garage = {0.5f, 0.25f, 1, 0, 600};
  const GameCatalogues catalogues(LevelCatalogue{}, load.cars);
  Open({}, catalogues);
  const std::vector<core::CarData>& records = catalogues.cars().garage;
  for (int car = 0; car < static_cast<int>(records.size()); ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    const core::CarData& record = records[car];
    // The bar takes the record's number as its fill without scaling: 0.25 in the record is a
    // quarter of the bar.
    EXPECT_FLOAT_EQ(Fill("SpeedBarFill"), record.maxSpeed);
    EXPECT_FLOAT_EQ(Fill("SteerBarFill"), record.maxSteerAngle);
    EXPECT_FLOAT_EQ(Fill("BrakeBarFill"), record.maxBrake);
    EXPECT_FLOAT_EQ(Fill("BoostBarFill"), record.maxNos);
    if (car == 1) {
      EXPECT_FLOAT_EQ(Fill("SpeedBarFill"), 0.5f) << "a half bar";
    }
    // No press on the last car, where the arrow is not clickable.
    if (car < static_cast<int>(records.size()) - 1) Press("CarNext");
  }
}

TEST_F(Garage, AStoredCarBeyondTheListShowsCarZeroWithOneLogLine) {
  // One past the end, far past it and below zero: the number just past the end catches a check
  // that is off by one.
  for (const int stored : {LastCar() + 1, 99, -1}) {
    SCOPED_TRACE(stored);
    Open([stored](platform::KeyValueStore& store) { store.SetInt("selectedcar", stored); });
    // This also reads "selectedcar" back as 0, so the bad number is replaced in the store and not
    // only passed over on the screen.
    ExpectOwnedOnShow(0);
    EXPECT_EQ(world->CountLogged("[Garage] the stored car " + std::to_string(stored) +
                                 " is not in the car list; showing car 0"),
              1);
  }
}

// Every control of the garage can be pressed where it is drawn, on a phone's screen with its
// large banner, for an owned car and for a locked one.
TEST_F(Garage, EveryControlIsOnTheScreenAndUncoveredInBothOrientations) {
  // A state of the garage to look at: the presses that lead to it from a fresh install, and the
  // buttons that must then be reachable.
  struct Visit {
    const char* car;
    std::vector<const char*> presses;  // in the garage
    std::vector<const char*> controls;
  };
  const Visit visits[] = {
      {"owned", {}, {"CarNext", "GarageNext", "GarageCanvasBack"}},
      {"locked", {"CarNext"}, {"CarPrevious", "CarNext", "BuyCar", "UnlockCarByVideo", "GarageCanvasBack"}},
  };
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1080, 1920}}) {
    for (const Visit& visit : visits) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + ", " + visit.car);
      // Reset first so that nothing of the previous pass remains; Open then copies it into the new
      // world's configuration.
      screen = {};
      screen.Resize(width, height);
      screen.dpi = 400;
      Open();
      for (const char* press : visit.presses) Press(press);
      world->AdvanceGameTime(0.5);
      for (const char* name : visit.controls) {
        GameObject& control = Widget(name);
        const core::Vector2 centre = platform::UiTestDriver::CenterOf(control);
        EXPECT_TRUE(centre.x > 0 && centre.x < static_cast<float>(width) && centre.y > 0 &&
                    centre.y < static_cast<float>(height))
            << name;
        // Asks the UI what a press at the button's centre would hit. Comparing addresses makes any
        // other object lying over that point a failure, and its name goes into the message.
        const GameObject* target = world->engine().ui().PressTargetAt(centre);
        EXPECT_EQ(target, &control) << name << " is covered by " << (target ? target->name() : "nothing");
      }
    }
  }
}

// What the garage leaves in "selectedcar" is what the next level drives; a stored car the
// list does not hold drives car 0 there too, with one line.
TEST_F(Garage, ThePlaySceneDrivesTheOwnedCarLastOnShowAndCarZeroForOneBeyondTheList) {
  const int price = Records()[1].carPrice;
  // Exactly the price of car 1, so it can be bought and nothing is left for car 2.
  Open([price](platform::KeyValueStore& store) { store.SetInt("coins", price); });
  Press("CarNext");
  Press("BuyCar");
  Press("CarNext");  // a locked car on show keeps the bought one selected
  ASSERT_EQ(Key("selectedcar"), 1);
  (void)world->engine().LoadSceneAsync(kPlayScene);
  world->RunFrames(2);
  ASSERT_NE(GameManager::instance.get(), nullptr);
  ASSERT_NE(GameManager::instance->Player(), nullptr);
  EXPECT_EQ(GameManager::instance->Player()->name(), Records()[1].carPrefab->Name());

  const int beyond = LastCar() + 1;
  // Changed between two loads of the play scene in the same world: the second level must go by the
  // new number and not keep the car of the first.
  world->store().SetInt("selectedcar", beyond);
  (void)world->engine().LoadSceneAsync(kPlayScene);
  world->RunFrames(2);
  ASSERT_NE(GameManager::instance->Player(), nullptr);
  EXPECT_EQ(GameManager::instance->Player()->name(), Records()[0].carPrefab->Name());
  EXPECT_EQ(world->CountLogged("[Level] car " + std::to_string(beyond) + " is not in the car list; driving car 0"), 1);
}

// The player turns the view round the car by dragging where no control is; a drag that
// begins on a panel or a button turns nothing (and the button's press goes nowhere).
TEST_F(Garage, ADragOnTheFreeAreaTurnsTheViewAndADragFromAControlOrPanelDoesNot) {
  Open();
  const float startYaw = Yaw();
  Drag(FreePoint(), {-300, 0});
  const float turned = std::abs(Mathf::DeltaAngle(startYaw, Yaw()));
  EXPECT_GT(turned, 20) << "a long drag swings the view well round";
  EXPECT_NEAR(Widget("GarageCamera").GetComponent<CameraOrbit>()->XVelocity(), 0, 0.01)
      << "and it comes to rest once the finger lifts";

  for (const char* start : {"CarStats", "GarageCoinBar", "CarNext", "GarageCanvasBack"}) {
    SCOPED_TRACE(start);
    const float before = Yaw();
    Drag(platform::UiTestDriver::CenterOf(Widget(start)), {-300, 0});
    EXPECT_NEAR(Mathf::DeltaAngle(before, Yaw()), 0, 0.01);
  }
  EXPECT_EQ(garage().shownCar(), 0) << "a drag off the arrow is no press of it";
  EXPECT_NE(Find("GarageCanvas"), nullptr) << "nor one off the back button";
}

// A finger resting on a panel does not stop a second finger from turning the view: the view
// follows the finger that went down on the free area, by as much as that drag alone turns it.
TEST_F(Garage, ASecondFingerOnTheFreeAreaTurnsTheViewWhileTheFirstRestsOnAPanel) {
  Open();
  float before = Yaw();
  Drag(FreePoint(), {-300, 0});
  const float alone = Mathf::DeltaAngle(before, Yaw());
  ASSERT_GT(std::abs(alone), 20);

  const core::Vector2 panel = platform::UiTestDriver::CenterOf(Widget("CarStats"));
  const core::Vector2 free = FreePoint();
  before = Yaw();
  world->input().TouchBegin(0, panel);
  world->RunFrame();
  world->input().TouchBegin(1, free);
  world->RunFrame();
  constexpr int kSteps = 6;
  for (int i = 1; i <= kSteps; ++i) {
    world->input().TouchMove(1, free + core::Vector2{-300, 0} * (static_cast<float>(i) / kSteps));
    world->RunFrame();
  }
  world->input().TouchEnd(1, free + core::Vector2{-300, 0});
  world->input().TouchEnd(0, panel);
  world->AdvanceGameTime(2);
  EXPECT_NEAR(Mathf::DeltaAngle(before, Yaw()), alone, 0.01);
}

// Wherever the player drags the view, up, down or round, the car stays on the screen, in a
// landscape and in a portrait phone.
TEST_F(Garage, TheCarStaysInViewWhereverTheViewIsDragged) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    screen = {};
    screen.Resize(width, height);
    Open();
    const CameraOrbit& orbit = *Widget("GarageCamera").GetComponent<CameraOrbit>();
    for (const core::Vector2 by :
         {core::Vector2{0, 800}, core::Vector2{0, -800}, core::Vector2{900, 0}, core::Vector2{-400, 600}}) {
      SCOPED_TRACE(std::to_string(by.x) + ", " + std::to_string(by.y));
      Drag(FreePoint(), by);
      EXPECT_GE(orbit.Pitch(), -12.01f);
      EXPECT_LE(orbit.Pitch(), 35.01f);
      const core::Vector3 car = garage().displayedCar()->transform().position();
      for (const core::Vector3 part : {car, car + core::Vector3{0, 1.4f, 0}}) {
        EXPECT_TRUE(OnScreen(part)) << part.x << ", " << part.y << ", " << part.z;
      }
    }
  }
}

// The car rides a turntable at 20 degrees a second; the next car, made on it, keeps riding.
TEST_F(Garage, TheTurntableTurnsTheCarAtItsRateAcrossACarChange) {
  Open();
  const platform::Transform& stand = Widget("GarageStand").transform();
  auto turnOver = [this](const platform::Transform& spun, double seconds) {
    const core::Quaternion before = spun.rotation();
    const double start = world->time().time();
    world->AdvanceGameTime(seconds);
    const double passed = world->time().time() - start;
    return std::pair{core::Quaternion::Angle(before, spun.rotation()), static_cast<float>(20 * passed)};
  };
  ASSERT_EQ(garage().displayedCar()->transform().parent(), &stand) << "the car stands on the turntable";
  const auto [standTurn, standWanted] = turnOver(stand, 2);
  EXPECT_NEAR(standTurn, standWanted, 0.05);
  Press("CarNext");
  const platform::Transform& next = garage().displayedCar()->transform();
  EXPECT_EQ(next.parent(), &stand);
  const auto [carTurn, carWanted] = turnOver(next, 1.5);
  EXPECT_NEAR(carTurn, carWanted, 0.05);
}

// A gold coin spins over a locked car, at (15, 30, 45) degrees a second about its own axes,
// clear of the car and of every control; an owned car has none.
TEST_F(Garage, ACoinSpinsOverALockedCarClearOfItAndOfTheControls) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    screen = {};
    screen.Resize(width, height);
    Open();
    EXPECT_EQ(Find("GarageCoin"), nullptr) << "car 0 is owned";
    Press("CarNext");
    ASSERT_NE(Find("GarageCoin"), nullptr);
    platform::Transform& coin = Widget("GarageCoin").transform();
    core::Quaternion wanted = coin.localRotation();
    for (int frame = 0; frame < 90; ++frame) {
      world->RunFrame();
      const float step = world->time().deltaTime();
      wanted = wanted * core::Quaternion::Euler(15 * step, 30 * step, 45 * step);
    }
    EXPECT_TRUE(core::Quaternion::Approximately(coin.localRotation(), wanted, 0.05f));

    const core::Vector3 centre = coin.position();
    ASSERT_TRUE(OnScreen(centre));
    auto* camera = Widget("GarageCamera").GetComponent<platform::Camera>();
    const core::Vector3 seen = camera->WorldToScreenPoint(centre);
    const core::Vector3 roof =
        camera->WorldToScreenPoint(garage().displayedCar()->transform().position() + core::Vector3{0, 1.6f, 0});
    EXPECT_GT(seen.y, roof.y) << "over the car's roof";
    EXPECT_EQ(world->engine().ui().PressTargetAt({seen.x, seen.y}), &Widget("GarageRotateArea")) << "over no control";
    Press("CarPrevious");
    EXPECT_EQ(Find("GarageCoin"), nullptr);
  }
}

}  // namespace
