/*
 * Checks the cars from data file to driving: loading and refusing catalogue files, building
 * templates and garage records from them, and measuring how the built cars move. Data runs one
 * way, from JSON text to CarSettings, then through CarPrefabs to a template that is instantiated
 * in a CarTestWorld. Loader tests swap the log sink for a LogCapture, so a refusal can be compared
 * both as a returned error and as a logged line. Tests on the real cars share one cached load and
 * assert that it succeeded before they use it. The driving test steps physics by hand and turns
 * positions and headings into a few figures with limits.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/Mathf.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ObjectTemplate.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/testing/TestWorld.h"
#include "vehicle/CarCatalogue.h"
#include "vehicle/CarPrefabs.h"
#include "vehicle/SimpleCarController.h"

namespace fs = std::filesystem;

namespace {

/// Collects every log line with its level while it lives.
class LogCapture {
 public:
  // Installs a sink that writes into this object and keeps the one it replaced. The sink holds a
  // plain pointer to the capture, so the object must stay where it was built for as long as the
  // sink is installed.
  LogCapture() {
    // The line arrives as a view, so it is copied into a string; the view's text need not outlive
    // the call.
    previous_ = platform::Log::SetSink(
        [this](platform::LogLevel level, std::string_view line) { lines.emplace_back(level, std::string(line)); });
  }
  // Puts the earlier sink back even when an ASSERT leaves the test early. Captures that overlap
  // must end in reverse order, or a sink pointing at a dead object would be reinstalled.
  ~LogCapture() { platform::Log::SetSink(std::move(previous_)); }

  // Lines in the order they were logged. Tests assert the size before they read lines[0], since an
  // empty list has no first element.
  std::vector<std::pair<platform::LogLevel, std::string>> lines;

 private:
  // The sink that was active before, held so that the destructor can hand it back.
  platform::Log::Sink previous_;
};

/// A test world with a wide floor whose top is at y = 0.
struct CarTestWorld : platform::TestWorld {
  void AddFloor() {
    // Built, so the collider has its size before it goes live.
    Build([](platform::Engine& engine) {
      platform::GameObject& floor = engine.CreateObject("Floor");
      // The box is 1 high and centred at -0.5, so its top lies at -0.5 + 0.5 = 0, the height the
      // cars are placed at.
      floor.transform().SetPosition({0, -0.5f, 0});
      floor.AddComponent<platform::BoxCollider>().size = {400, 1, 400};
    });
  }
};

// Turns a count of physics steps into seconds, so it has to agree with the step the world runs at.
// At this value 50 steps make one second.
constexpr float kStepSeconds = 0.02f;
// The physics works in metres per second and the limits are in km/h: 30 km/h is 30 / 3.6, about
// 8.33 m/s.
constexpr float kKmhPerMetrePerSecond = 3.6f;

/// How one car drives on a flat floor.
struct DriveFigures {
  // Each figure starts at infinity and is overwritten when its measurement finishes. A car that
  // never gets there therefore fails the upper limits in the driving test instead of passing with
  // a zero.
  float secondsTo30 = std::numeric_limits<float>::infinity();      ///< full gas from rest
  float stoppingMetres = std::numeric_limits<float>::infinity();   ///< brake held from 30 km/h
  float turningDiameter = std::numeric_limits<float>::infinity();  ///< full lock at a crawl (m)
};

/// Throttle for the turning circle: slow enough that the tyres do not run wide.
constexpr float kCrawlThrottle = 0.25f;

/// The car of `prefab` on a floor at rest, settled on its wheels.
SimpleCarController& PlaceCar(CarTestWorld& world, const platform::ObjectTemplate& prefab) {
  // The floor must exist before the car, or the settling steps below would let the car fall.
  world.AddFloor();
  auto& root = world.engine().Instantiate(prefab, {0, 0, 0}, core::Quaternion::identity());
  // A non-fatal EXPECT is used because ASSERT returns without a value and so cannot stand in a
  // function that returns a reference.
  EXPECT_TRUE(world.RunPhysicsSteps(50));
  // The reference points into the world's own car, so it must not be used after that world is
  // gone. The prefab must carry a SimpleCarController on its root, since the pointer is
  // dereferenced unchecked.
  return *root.GetComponent<SimpleCarController>();
}

// Uses the length of the whole velocity, so the result has no sign: reversing reads as positive,
// and bouncing on the springs counts too.
float SpeedKmh(const SimpleCarController& car) {
  return car.carRigidbody->velocity().magnitude() * kKmhPerMetrePerSecond;
}

/// Drives the car the way the pedals do: the gas event and the virtual throttle axis.
void HoldGas(CarTestWorld& world, float throttle, float steering) {
  // The axes are set before the event is raised, so whatever handles the event already finds the
  // new values. The callers set them once and then step many times, relying on them to hold.
  world.engine().virtualInput().SetAxis("Vertical", throttle);
  world.engine().virtualInput().SetAxis("Horizontal", steering);
  SimpleCarController::OnApplyAccel.Raise();
}

// Takes the figures in two separate worlds, so the turning run starts from rest at the origin and
// carries over no speed, position or pedal state from the straight run. A step that reports
// failure ends its loop and leaves the figure at infinity.
DriveFigures MeasureDrive(const std::shared_ptr<const platform::ObjectTemplate>& prefab) {
  DriveFigures figures;
  {
    CarTestWorld world;
    SimpleCarController& car = PlaceCar(world, *prefab);
    HoldGas(world, 1, 0);
    // Counting starts at 1 because the speed is read after the step: reaching 30 km/h on step 120
    // gives 120 * 0.02 = 2.4 s. The limit of 500 steps gives up after 10 s.
    for (int step = 1; step <= 500 && SpeedKmh(car) < 30; ++step) {
      if (!world.RunPhysicsSteps(1)) break;
      if (SpeedKmh(car) >= 30) figures.secondsTo30 = step * kStepSeconds;
    }
    // Off the gas, then on the brake a frame later, as a thumb moves between the pedals.
    SimpleCarController::OnStopAccel.Raise();
    world.engine().virtualInput().SetAxis("Vertical", 0);
    world.RunFrame();
    // Taken after the frame between the pedals, so the distance rolled with neither pedal held is
    // not counted as braking.
    const core::Vector3 from = car.transform().position();
    SimpleCarController::OnApplyBreak.Raise();
    // Standing still is taken as 0.1 km/h, about 0.03 m/s, because a car on springs may keep a
    // trace of motion and waiting for exactly zero could use up the whole limit.
    for (int step = 0; step < 500 && SpeedKmh(car) > 0.1f; ++step) {
      if (!world.RunPhysicsSteps(1)) break;
    }
    // The speed is tested again because the loop also ends on its step limit or on a failed step;
    // a car still rolling keeps infinity. The distance is the straight line on the ground plane,
    // so the nose dipping under the brake adds nothing.
    if (SpeedKmh(car) <= 0.1f) figures.stoppingMetres = (car.transform().position() - from).xz().magnitude();
    SimpleCarController::OnStopBreak.Raise();
  }
  {
    // The first world has left its scope by now, so the second car does not share the pedal
    // events, which belong to the class and not to one car, with the first.
    CarTestWorld world;
    SimpleCarController& car = PlaceCar(world, *prefab);
    HoldGas(world, kCrawlThrottle, 1);
    // One whole turn of the heading, from a quarter turn in (when the car is past its start
    // and its speed has settled) to a turn and a quarter.
    core::Vector2 heading = car.transform().forward().xz();
    // Degrees turned so far, summed without sign, so left and right locks measure alike.
    float turned = 0;
    std::vector<core::Vector2> loop;
    // 450 is the quarter turn that is skipped plus the full 360 that is measured. The limit of
    // 1500 steps allows 30 s, as the car is only crawling.
    for (int step = 0; step < 1500 && turned < 450; ++step) {
      if (!world.RunPhysicsSteps(1)) break;
      const core::Vector2 now = car.transform().forward().xz();
      // Gives the signed angle between two headings from their cross and dot products, with no
      // need for unit length. From (0, 1) to (0.1, 1) the cross is -0.1 and the dot 1, about -5.7
      // degrees. Adding up small turns step by step lets the total pass 180, where a single
      // comparison with the starting heading would wrap.
      const float turn = std::atan2(heading.x * now.y - heading.y * now.x, heading.x * now.x + heading.y * now.y);
      turned += std::abs(turn) * core::Mathf::Rad2Deg;
      heading = now;
      // Recording starts at 90 degrees, which keeps the pull-away, with its changing speed, out of
      // the circle.
      if (turned >= 90) loop.push_back(car.transform().position().xz());
    }
    // An unfinished circle would look too small, so without the full turn no diameter is reported.
    if (turned >= 450) {
      // The largest distance between two recorded points is the diameter of a closed round path,
      // and it needs no centre or fit. It describes the path of the car's origin, not of its outer
      // corners. The work grows with the square of the points, which the step limit keeps bounded.
      float widest = 0;
      for (const core::Vector2& a : loop) {
        for (const core::Vector2& b : loop) widest = std::max(widest, (a - b).magnitude());
      }
      figures.turningDiameter = widest;
    }
  }
  return figures;
}

// Loads the shipped file on the first call and keeps the result for the whole run, a failure
// included. Callers therefore assert ok() before they touch the cars.
const CarCatalogueLoad& ShippedCars() {
  static const CarCatalogueLoad load = CarCatalogue::LoadShipped();
  return load;
}

TEST(CarCatalogueTest, ShippedCarsLoadAndTheGarageMatchesTheTemplates) {
  const CarCatalogueLoad& load = ShippedCars();
  ASSERT_TRUE(load.ok()) << load.error;
  ASSERT_GE(load.cars.size(), 6u);

  // The values that identify a car's handling here. They are compared exactly, so two cars that
  // differ in other settings alone still count as alike.
  std::set<std::tuple<float, float, float>> tunings;
  for (const CarSettings& car : load.cars) {
    SCOPED_TRACE(car.name);
    // emplace reports false in second when the same three values are already in the set.
    EXPECT_TRUE(tunings.emplace(car.bodyMass, car.drive.motarForce, car.drive.maxSteeringAngle).second)
        << "two cars drive alike: a copied entry left untuned";
    EXPECT_GE(car.drive.maxSpeed, 30.0f) << "no car is capped below the usual 30 km/h";
    // The first car is compared with itself too, which passes because equal prices are allowed
    // here.
    EXPECT_GE(car.garage.carPrice, load.cars[0].garage.carPrice) << "the starting car is the cheapest";
  }

  platform::ClipLibrary clips;
  const CarPrefabs prefabs = CarPrefabs::Build(load.cars, clips);
  // The three lists are matched by index below, so their sizes are settled first; a shorter one
  // would be read past its end.
  ASSERT_EQ(prefabs.templates.size(), load.cars.size());
  ASSERT_EQ(prefabs.configuration.Cars.size(), load.cars.size());
  ASSERT_EQ(prefabs.garage.size(), load.cars.size());
  for (std::size_t i = 0; i < load.cars.size(); ++i) {
    const CarSettings& car = load.cars[i];
    const core::CarData& record = prefabs.garage[i];
    SCOPED_TRACE(car.name);
    // These compare pointers, so an equal copy of the template would fail: level list and garage
    // must share the same object.
    EXPECT_EQ(prefabs.configuration.Cars[i], prefabs.templates[i]);
    EXPECT_EQ(record.carPrefab, prefabs.templates[i]) << "the garage shows the very car the level drives";
    EXPECT_EQ(record.carPrefab->Name(), car.name);
    EXPECT_FLOAT_EQ(record.maxSpeed, car.garage.maxSpeed);
    EXPECT_FLOAT_EQ(record.maxSteerAngle, car.garage.maxSteerAngle);
    EXPECT_FLOAT_EQ(record.maxBrake, car.garage.maxBrake);
    EXPECT_FLOAT_EQ(record.maxNos, car.garage.maxNos);
    EXPECT_EQ(record.carPrice, car.garage.carPrice);
  }
}

// Ties the garage bars, which are written in the file by hand, to the drive settings they are
// meant to show. Retuning a car without updating its bars fails here. The tolerance of 0.01 leaves
// room for bars rounded to two decimals.
TEST(CarCatalogueTest, TheGarageBarsFollowEachCarsFiguresAndThePricesRiseFromTheSecondCar) {
  const CarCatalogueLoad& load = ShippedCars();
  ASSERT_TRUE(load.ok()) << load.error;
  ASSERT_GE(load.cars.size(), 2u);
  // The bars' scales, as the file's notes give them.
  for (const CarSettings& car : load.cars) {
    SCOPED_TRACE(car.name);
    const CarDriveSettings& d = car.drive;
    // A car capped at 30 km/h must show 30 / 40 = 0.75.
    EXPECT_NEAR(car.garage.maxSpeed, d.maxSpeed / 40, 0.01) << "speed: the top speed over 40 km/h";
    EXPECT_NEAR(car.garage.maxSteerAngle, d.maxSteeringAngle / 45, 0.01) << "steering: the angle over 45 degrees";
    // A brake torque of 900 on a 1000 kg car gives 900 / 1000 / 2 = 0.45.
    EXPECT_NEAR(car.garage.maxBrake, d.breakForce / car.bodyMass / 2, 0.01) << "brake: brake torque per kg over 2";
    // The two drive values are added before dividing by the mass, so raising either one moves the
    // bar.
    EXPECT_NEAR(car.garage.maxNos, (d.motarForce + d.maxEngineRPM) / car.bodyMass / 1.2f, 0.01)
        << "boost: full-throttle torque per kg over 1.2";
  }
  EXPECT_EQ(load.cars[0].garage.carPrice, 0) << "the first car is the player's from the start";
  EXPECT_GT(load.cars[1].garage.carPrice, 0);
  EXPECT_LE(load.cars[1].garage.carPrice, 600) << "three levels always pay for the second car";
}

/// A one-car file the malformed cases start from; each case changes one piece of text.
constexpr std::string_view kGoodFile = R"({
  "cars": [ {
    "name": "Test",
    "body": { "size": [1.7, 0.6, 4.0], "center": [0, 0.6, 0], "mass": 1000, "centerOfMass": [0, 0.4, 0.1] },
    "cabin": { "size": [1.5, 0.5, 2.0], "center": [0, 1.15, -0.2] },
    "wheels": { "trackWidth": 1.5, "frontAxleZ": 1.2, "rearAxleZ": -1.2, "radius": 0.32, "width": 0.2,
                "mass": 20, "suspensionDistance": 0.2, "spring": 30000, "damper": 4000, "targetPosition": 0.5,
                "forceAppPointDistance": 0.1, "forwardStiffness": 1, "sidewaysStiffness": 1 },
    "controller": { "motarForce": 300, "breakForce": 900, "maxSteeringAngle": 35 },
    "colors": { "body": [1, 0, 0], "cabin": [0.5, 0.5, 0.5, 1], "wheels": [0, 0, 0] },
    "garage": { "maxSpeed": 0.5, "maxSteerAngle": 0.5, "maxBrake": 0.5, "maxNos": 0.5 }
  } ]
})";

// One edit to the good file and what the refusal must say. The text to find has to occur in the
// good file, and its first occurrence is the one replaced, so it must be long enough to pick out
// the right field.
struct MalformedCase {
  const char* label;
  std::string_view find;  ///< text of the good file to replace (empty: replace the whole file)
  std::string_view replace;
  // Pieces rather than the whole line, because the line also holds a path that changes with each
  // run.
  std::vector<std::string_view> expected;  ///< pieces the one error line must contain
};

const std::vector<MalformedCase>& MalformedCases() {
  // Some values fail by their relation to others: a front axle at -1.5 lies behind the rear one at
  // -1.2, and a centre of mass at -1.9 lies behind both. A body 0.6 high centred at 0.2 reaches
  // down to -0.1. The second "Test" car has nothing but a name, so its refusal also shows that a
  // repeated name is reported before missing sections.
  static const std::vector<MalformedCase> cases = {
      {"truncated JSON", "", R"({ "cars": [ { "name": )", {"not valid JSON at byte", "line 1"}},
      {"empty file", "", "", {"not valid JSON"}},
      {"not an object", "", "[1, 2]", {"must hold an object"}},
      {"no car list", "", R"({ "vans": [] })", {"vans is not a known field"}},
      {"missing car list", "", "{}", {"cars is missing"}},
      {"no cars", "", R"({ "cars": [] })", {"at least one car"}},
      {"car not an object", "", R"({ "cars": [ 7 ] })", {"car 0: must be an object (got 7)"}},
      {"missing name", R"("name": "Test",)", "", {"car 0: name is missing"}},
      {"missing section",
       R"("cabin": { "size": [1.5, 0.5, 2.0], "center": [0, 1.15, -0.2] },)",
       "",
       {"car 0 \"Test\": cabin is missing"}},
      {"missing mass", R"("mass": 1000, )", "", {"car 0 \"Test\": body.mass is missing"}},
      {"mass of the wrong type",
       R"("mass": 1000)",
       R"("mass": "heavy")",
       {"car 0 \"Test\": body.mass must be a number (got a string)"}},
      {"negative mass",
       R"("mass": 1000)",
       R"("mass": -5)",
       {"car 0 \"Test\": body.mass must be between 50 and 50000 kg (got -5)"}},
      {"zero radius", R"("radius": 0.32)", R"("radius": 0)", {"wheels.radius must be between 0.05 and 2 m (got 0)"}},
      {"short vector", "[1.7, 0.6, 4.0]", "[1.7, 0.6]", {"body.size must be an array of 3 numbers (got 2)"}},
      {"flat body", "[1.7, 0.6, 4.0]", "[1.7, 0, 4.0]", {"body.size[1] must be above 0 and at most 20 m (got 0)"}},
      {"colour out of range",
       R"("body": [1, 0, 0])",
       R"("body": [1, 2, 0])",
       {"colors.body[1] must be between 0 and 1 (got 2)"}},
      {"fraction out of range",
       R"("maxNos": 0.5)",
       R"("maxNos": 1.5)",
       {"garage.maxNos must be between 0 and 1 (got 1.5)"}},
      {"price not whole",
       R"("maxNos": 0.5)",
       R"("maxNos": 0.5, "carPrice": 12.5)",
       {"garage.carPrice must be a whole number (got 12.5)"}},
      {"target beyond the travel",
       R"("targetPosition": 0.5)",
       R"("targetPosition": 1.2)",
       {"wheels.targetPosition must be between 0 and 1 (got 1.2)"}},
      {"no steering",
       R"("maxSteeringAngle": 35)",
       R"("maxSteeringAngle": 0)",
       {"controller.maxSteeringAngle must be above 0 and below 90 degrees (got 0)"}},
      {"misspelt optional value",
       R"("maxSteeringAngle": 35)",
       R"("maxSteeringAngle": 35, "downforce": 30)",
       {"controller.downforce is not a known field"}},
      {"axles swapped", R"("frontAxleZ": 1.2)", R"("frontAxleZ": -1.5)", {"wheels.frontAxleZ must be ahead"}},
      {"centre of mass behind the car",
       "[0, 0.4, 0.1]",
       "[0, 0.4, -1.9]",
       {"body.centerOfMass must lie between the axles"}},
      {"body style not one of the outlines",
       R"("center": [0, 0.6, 0])",
       R"("center": [0, 0.6, 0], "style": "limo")",
       {"body.style must be one of \"hatchback\", \"sedan\", \"coupe\", \"pickup\", \"van\", \"suv\" (got \"limo\")"}},
      {"body in the ground",
       R"("center": [0, 0.6, 0])",
       R"("center": [0, 0.2, 0])",
       {"body.center puts the bottom of the body at or below the ground"}},
      {"second car named like the first",
       R"(} ]
})",
       R"(}, { "name": "Test" } ]
})",
       {"car 1 \"Test\": name is used by an earlier car"}},
  };
  return cases;
}

// Gives each test a folder of its own to write in. The process id in the name keeps test processes
// that run side by side from deleting each other's files.
struct CarFileFixture : ::testing::Test {
  fs::path folder = fs::temp_directory_path() / ("parking-cars-" + std::to_string(::getpid()));

  void SetUp() override { fs::create_directories(folder); }
  // Removes the folder with everything in it, so files from one test are not seen by the next one
  // in the same process.
  void TearDown() override { fs::remove_all(folder); }

  fs::path Write(const std::string& name, std::string_view text) {
    const fs::path file = folder / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned. Binary mode writes the text byte for byte.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
};

// First proves that the unchanged file loads without a log line, so that each later refusal comes
// from the one edit. Then it writes and loads every case and compares the returned error with the
// logged one.
TEST_F(CarFileFixture, EachMalformedFileGivesOneErrorLineNamingFileCarAndField) {
  {
    // The block ends this capture before the loop makes its own, so the captures do not overlap.
    LogCapture log;
    const CarCatalogueLoad good = CarCatalogue::Load(Write("good.json", kGoodFile));
    ASSERT_TRUE(good.ok()) << good.error << " (the base of the malformed cases must itself load)";
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(good.cars[0].garage.carPrice, 6000) << "a price left out is the garage's default";
    EXPECT_FLOAT_EQ(good.cars[0].drive.maxSpeed, 30) << "left out, the controller's own default stays";
  }
  int number = 0;
  for (const MalformedCase& c : MalformedCases()) {
    SCOPED_TRACE(c.label);
    std::string text(kGoodFile);
    // An empty find swaps in the whole replacement, which may itself be empty: that is how the
    // empty-file case comes about.
    if (c.find.empty()) {
      text = c.replace;
    } else {
      const auto at = text.find(c.find);
      // Stops a case whose text has drifted from the good file. Without a match, replace would
      // throw on npos.
      ASSERT_NE(at, std::string::npos) << "the case's text is not in the good file";
      text.replace(at, c.find.size(), c.replace);
    }
    const fs::path file = Write("case" + std::to_string(number++) + ".json", text);

    LogCapture log;
    const CarCatalogueLoad load = CarCatalogue::Load(file);
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(load.cars.empty()) << "a bad file is refused whole";
    ASSERT_EQ(log.lines.size(), 1u) << "one line per bad file, not a cascade";
    EXPECT_EQ(log.lines[0].first, platform::LogLevel::Error);
    const std::string& line = log.lines[0].second;
    // The caller and the log must get the very same text, so a message checked in one holds for
    // the other.
    EXPECT_EQ(line, load.error);
    EXPECT_TRUE(line.starts_with("[Cars] " + file.string() + ": ")) << line;
    for (std::string_view piece : c.expected) EXPECT_NE(line.find(piece), std::string::npos) << line;
  }
}

/// A number the physics cannot take, put in place of the good file's value.
struct OutOfRange {
  // Counted from the car object, not from the top of the file: "/body/mass" is applied to cars[0].
  const char* pointer;  ///< where in the good file (a JSON pointer)
  double value;
  const char* field;  ///< what the error line calls it
};

TEST_F(CarFileFixture, EveryNumberOutsideItsPhysicalRangeIsRefusedNamingTheField) {
  // 3.4e38 still fits a float, so only a range stops it; the wheels then divide by it.
  constexpr double kHuge = 3.4e38;
  // Where a range has two ends that matter, both are tried: a radius of 0.01 is under the lower
  // limit of 0.05 and 2.5 is over the upper limit of 2. The minus sign on the rear axle pushes it
  // out on its own side of the car.
  const std::vector<OutOfRange> cases = {
      {"/body/size/2", kHuge, "body.size[2]"},
      {"/body/center/0", 1e6, "body.center[0]"},
      {"/body/mass", kHuge, "body.mass"},
      {"/body/mass", 10, "body.mass"},
      {"/body/centerOfMass/1", -1e6, "body.centerOfMass[1]"},
      {"/cabin/size/0", kHuge, "cabin.size[0]"},
      {"/cabin/center/1", 1e6, "cabin.center[1]"},
      {"/wheels/trackWidth", kHuge, "wheels.trackWidth"},
      {"/wheels/frontAxleZ", kHuge, "wheels.frontAxleZ"},
      {"/wheels/rearAxleZ", -kHuge, "wheels.rearAxleZ"},
      {"/wheels/radius", kHuge, "wheels.radius"},
      {"/wheels/radius", 0.01, "wheels.radius"},
      {"/wheels/radius", 2.5, "wheels.radius"},
      {"/wheels/width", kHuge, "wheels.width"},
      {"/wheels/mass", kHuge, "wheels.mass"},
      {"/wheels/mass", 0, "wheels.mass"},
      {"/wheels/suspensionDistance", kHuge, "wheels.suspensionDistance"},
      {"/wheels/spring", kHuge, "wheels.spring"},
      {"/wheels/spring", 0, "wheels.spring"},
      {"/wheels/damper", kHuge, "wheels.damper"},
      {"/wheels/damper", -1, "wheels.damper"},
      {"/wheels/forceAppPointDistance", kHuge, "wheels.forceAppPointDistance"},
      {"/wheels/forwardStiffness", 11, "wheels.forwardStiffness"},
      {"/wheels/sidewaysStiffness", kHuge, "wheels.sidewaysStiffness"},
      {"/controller/motarForce", kHuge, "controller.motarForce"},
      {"/controller/breakForce", kHuge, "controller.breakForce"},
      {"/controller/downForce", kHuge, "controller.downForce"},
      {"/controller/maxEngineRPM", kHuge, "controller.maxEngineRPM"},
      {"/controller/maxSpeed", kHuge, "controller.maxSpeed"},
  };
  const nlohmann::json good = nlohmann::json::parse(kGoodFile);
  for (const OutOfRange& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + std::to_string(c.value));
    // A fresh copy for each case, so that one bad value is not still there when the next is tried.
    nlohmann::json bad = good;
    // Indexing by pointer adds a key that is not there. The good file leaves out downForce,
    // maxEngineRPM and maxSpeed, so those cases add the field instead of changing it.
    bad["cars"][0][nlohmann::json::json_pointer(c.pointer)] = c.value;
    LogCapture log;
    // Parses from memory; the second argument is the name that the error line gives as its source.
    const CarCatalogueLoad load = CarCatalogue::Parse(bad.dump(), "cars.json");
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(load.cars.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(
        log.lines[0].second.starts_with("[Cars] cars.json: car 0 \"Test\": " + std::string(c.field) + " must be "))
        << log.lines[0].second;
  }
  // Whole coins only, and not more than a player could save.
  nlohmann::json pricey = good;
  // The number is whole and still fits a 32-bit int, so it takes the price range itself to refuse
  // it.
  pricey["cars"][0]["garage"]["carPrice"] = 2'000'000'000;
  LogCapture log;
  EXPECT_FALSE(CarCatalogue::Parse(pricey.dump(), "cars.json").ok());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].second.find("garage.carPrice must be between 0 and 10000000 coins"), std::string::npos)
      << log.lines[0].second;
}

// Builds files of several cars from the single good one, alike except for name and price, so that
// the order of prices is the one thing that can be refused.
TEST(CarCatalogueTest, FromTheSecondCarOnEachPriceMustRiseOrTheFileIsRefusedNamingTheCar) {
  struct Case {
    std::vector<int> prices;
    const char* refusal;  ///< the start of the error line; null when the file loads
  };
  // The rise must be strict: 600 after 600 is refused at car 2. Each price is held against the car
  // just before it, so 900 after 1500 is refused at car 3 although it is above the 600 of car 1.
  const Case cases[] = {
      {{0, 600, 1500}, nullptr},
      {{5000, 600, 1500}, nullptr},  // the first car stands apart: it is the player's from the start
      {{0, 600, 600}, "[Cars] cars.json: car 2 \"Car2\": garage.carPrice must be above the price of car 1"},
      {{0, 600, 1500, 900}, "[Cars] cars.json: car 3 \"Car3\": garage.carPrice must be above the price of car 2"},
  };
  for (const Case& c : cases) {
    nlohmann::json file = nlohmann::json::parse(kGoodFile);
    const nlohmann::json car = file["cars"][0];
    file["cars"] = nlohmann::json::array();
    for (std::size_t i = 0; i < c.prices.size(); ++i) {
      nlohmann::json copy = car;
      // Names must differ, since a repeated name is a reason for refusal of its own and would hide
      // the price check.
      copy["name"] = "Car" + std::to_string(i);
      copy["garage"]["carPrice"] = c.prices[i];
      file["cars"].push_back(copy);
    }
    SCOPED_TRACE(file.dump());
    LogCapture log;
    const CarCatalogueLoad load = CarCatalogue::Parse(file.dump(), "cars.json");
    if (!c.refusal) {
      EXPECT_TRUE(load.ok()) << load.error;
      // A file that loads has no refusal to compare, so the remaining checks are skipped.
      continue;
    }
    EXPECT_TRUE(load.cars.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].second.starts_with(c.refusal)) << log.lines[0].second;
  }
}

TEST_F(CarFileFixture, AMissingFileIsOneErrorLineToo) {
  LogCapture log;
  const CarCatalogueLoad load = CarCatalogue::Load(folder / "nowhere.json");
  EXPECT_FALSE(load.ok());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].second.find("nowhere.json: cannot be opened"), std::string::npos) << log.lines[0].second;
}

TEST_F(CarFileFixture, TheDataFolderFollowsTheEnvironment) {
  // Saved under the catalogue's own file name, because LoadShipped is given no path and has to
  // find it in the folder.
  Write(std::string(CarCatalogue::kFileName), kGoodFile);
  ::setenv("PARKING_DATA_DIR", folder.c_str(), 1);
  // Calls the loader directly instead of ShippedCars(), whose cached result would ignore the
  // variable. The variable is cleared before the first assertion, so a failure cannot leave later
  // tests reading from a deleted folder.
  const CarCatalogueLoad load = CarCatalogue::LoadShipped();
  ::unsetenv("PARKING_DATA_DIR");
  ASSERT_TRUE(load.ok()) << load.error;
  ASSERT_EQ(load.cars.size(), 1u);
  EXPECT_EQ(load.cars[0].name, "Test");
}

TEST(ClipLibraryTest, MakesEachClipOnceAndSilenceForAnUnknownName) {
  platform::ClipLibrary clips;
  for (std::string_view name : platform::ClipLibrary::kNames) {
    SCOPED_TRACE(name);
    const auto clip = clips.Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->frameCount(), 0u);
    // Compares the pointers: a second clip with equal content would not pass.
    EXPECT_EQ(clips.Get(name), clip) << "made once, then shared";
  }

  // What a file loader will look like: it gets the name, and may have nothing for it.
  std::vector<std::string> asked;
  // The loader notes every name it is asked for, which makes caching visible, and returns null for
  // a name it does not have. The written return type lets the clip and the null share one pointer
  // type.
  platform::ClipLibrary fromFiles([&](std::string_view name) -> std::shared_ptr<const platform::AudioClip> {
    asked.emplace_back(name);
    return name == "car_hit" ? platform::AudioClip::Tone("car_hit", 0.5) : nullptr;
  });
  LogCapture log;
  EXPECT_DOUBLE_EQ(fromFiles.Get("car_hit")->length(), 0.5);
  const auto missing = fromFiles.Get("horn");
  ASSERT_NE(missing, nullptr) << "a missing sound plays as silence, not as a crash";
  EXPECT_EQ(fromFiles.Get("horn"), missing);
  EXPECT_EQ(asked, (std::vector<std::string>{"car_hit", "horn"})) << "each name is asked for once";
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, platform::LogLevel::Warning);
  EXPECT_NE(log.lines[0].second.find("[Audio] no clip named 'horn'"), std::string::npos);
}

// Builds each shipped car and compares the live object with the data it came from, field by field,
// so a value that is read from the file but not passed on to its component is noticed.
TEST(CarTemplateTest, EveryShippedCarComesOutWiredToItsData) {
  const CarCatalogueLoad& load = ShippedCars();
  ASSERT_TRUE(load.ok()) << load.error;
  platform::ClipLibrary clips;
  const CarPrefabs prefabs = CarPrefabs::Build(load.cars, clips);

  for (std::size_t i = 0; i < load.cars.size(); ++i) {
    const CarSettings& data = load.cars[i];
    SCOPED_TRACE(data.name);
    // A new world for each car, so that cars standing at the same place cannot touch one another.
    CarTestWorld world;
    platform::GameObject& root =
        world.engine().Instantiate(*prefabs.templates[i], {0, 0, 0}, core::Quaternion::identity());
    world.RunFrame();

    EXPECT_EQ(root.name(), data.name);
    EXPECT_EQ(root.tag(), CarPrefabs::kCarTag);
    EXPECT_EQ(root.layer(), CarPrefabs::kCarLayer);
    auto* car = root.GetComponent<SimpleCarController>();
    ASSERT_NE(car, nullptr);

    ASSERT_NE(car->carRigidbody, nullptr);
    EXPECT_EQ(&car->carRigidbody->gameObject(), &root);
    EXPECT_FLOAT_EQ(car->carRigidbody->mass(), data.bodyMass);
    EXPECT_EQ(car->carRigidbody->interpolation, platform::RigidbodyInterpolation::Interpolate);
    ASSERT_NE(car->com, nullptr);
    EXPECT_TRUE(core::Vector3::Approximately(car->com->localPosition(), data.centerOfMass));

    // Each wheel on its own corner, tuned from the file.
    const struct {
      // One row per corner holds the controller's pointers beside the place they should have, so a
      // swapped left and right or front and rear fails under its own label. Side is -1 for left
      // and 1 for right.
      platform::WheelCollider* wheel;
      platform::Transform* visual;
      const char* name;
      float side;
      float axle;
    } corners[] = {{car->frontLW, car->transformfrontLW, "FL", -1, data.wheels.frontAxleZ},
                   {car->frontRW, car->transformfrontRW, "FR", 1, data.wheels.frontAxleZ},
                   {car->rearLW, car->transformRearLW, "RL", -1, data.wheels.rearAxleZ},
                   {car->rearRW, car->transformRearRW, "RR", 1, data.wheels.rearAxleZ}};
    // Takes the colliders and the drawn wheels into one set by address. If two corners shared
    // either one, the set would end up with fewer than 8 entries.
    std::set<const void*> distinct;
    for (const auto& corner : corners) {
      SCOPED_TRACE(corner.name);
      ASSERT_NE(corner.wheel, nullptr);
      ASSERT_NE(corner.visual, nullptr);
      distinct.insert(corner.wheel);
      distinct.insert(corner.visual);
      EXPECT_EQ(corner.wheel->gameObject().name(), corner.name);
      const core::Vector3 at = corner.wheel->transform().localPosition();
      // Half the track to each side: a track of 1.5 puts the wheels at x = -0.75 and 0.75.
      EXPECT_FLOAT_EQ(at.x, corner.side * data.wheels.trackWidth / 2);
      EXPECT_FLOAT_EQ(at.z, corner.axle);
      EXPECT_FLOAT_EQ(corner.wheel->radius, data.wheels.radius);
      EXPECT_FLOAT_EQ(corner.wheel->mass, data.wheels.mass);
      EXPECT_FLOAT_EQ(corner.wheel->suspensionDistance, data.wheels.suspensionDistance);
      EXPECT_FLOAT_EQ(corner.wheel->suspensionSpring.spring, data.wheels.spring);
      EXPECT_FLOAT_EQ(corner.wheel->suspensionSpring.damper, data.wheels.damper);
      EXPECT_FLOAT_EQ(corner.wheel->suspensionSpring.targetPosition, data.wheels.targetPosition);
      EXPECT_FLOAT_EQ(corner.wheel->forceAppPointDistance, data.wheels.forceAppPointDistance);
      EXPECT_FLOAT_EQ(corner.wheel->forwardFriction.stiffness, data.wheels.forwardStiffness);
      EXPECT_FLOAT_EQ(corner.wheel->sidewaysFriction.stiffness, data.wheels.sidewaysStiffness);
      EXPECT_EQ(corner.wheel->attachedRigidbody(), car->carRigidbody);
      EXPECT_NE(corner.visual->gameObject().GetComponentInChildren<platform::MeshRenderer>(), nullptr)
          << "a drawn wheel the controller can turn";
    }
    EXPECT_EQ(distinct.size(), 8u) << "four different wheels and four different drawn wheels";

    EXPECT_FLOAT_EQ(car->maxSteeringAngle, data.drive.maxSteeringAngle);
    EXPECT_FLOAT_EQ(car->motarForce, data.drive.motarForce);
    EXPECT_FLOAT_EQ(car->breakForce, data.drive.breakForce);
    EXPECT_FLOAT_EQ(car->breakLightIntensity, data.drive.breakLightIntensity);
    EXPECT_FLOAT_EQ(car->downForce, data.drive.downForce);
    EXPECT_FLOAT_EQ(car->maxEngineRPM, data.drive.maxEngineRPM);
    EXPECT_FLOAT_EQ(car->maxSpeed, data.drive.maxSpeed);

    for (const auto& clip :
         {car->carEngineAC, car->reverseBeepAC, car->gearShift, car->carhit, car->engineStartSound}) {
      EXPECT_NE(clip, nullptr);
    }
    // Sources that are the same object collapse into one entry, so the size counts distinct ones.
    // A single null would also count as an entry, hence the separate check for it.
    std::set<const platform::AudioSource*> sources{car->cargearshitAudioSource, car->audiosourceengineStart,
                                                   car->carhiteffectAS, car->reverseBeepAS, car->carengineAS};
    EXPECT_EQ(sources.size(), 5u) << "five sources, one per sound";
    EXPECT_EQ(sources.count(nullptr), 0u);
    EXPECT_TRUE(car->reverseBeepAS->loop());

    for (platform::GameObject* light : {car->backLightLeft, car->backLightRight}) {
      ASSERT_NE(light, nullptr);
      auto* flare = light->GetComponent<platform::LensFlare>();
      ASSERT_NE(flare, nullptr);
      EXPECT_EQ(flare->brightness, 0) << "dark until the car brakes or backs up";
    }
    EXPECT_NE(car->backLightLeft, car->backLightRight);

    ASSERT_NE(car->reversecamera, nullptr);
    EXPECT_FALSE(car->reversecamera->enabled()) << "the gear button switches it on";
    // The root is not rotated, so world z is the car's own length. Below -0.9 means within about
    // 26 degrees of straight back, which leaves room for a downward tilt.
    EXPECT_LT(car->reversecamera->transform().forward().z, -0.9f) << "it looks backwards";
    EXPECT_NE(car->reversecamera->targetTexture, nullptr) << "it draws into the mirror, not over the screen";
    EXPECT_EQ(car->audioManager, nullptr);

    auto* body = root.transform().Find("Body");
    ASSERT_NE(body, nullptr);
    auto* box = body->gameObject().GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(core::Vector3::Approximately(box->size, data.bodySize));
    // The box sits on the child "Body", yet it must belong to the rigidbody on the root; otherwise
    // hits on the body would not move the car.
    EXPECT_EQ(box->attachedRigidbody(), car->carRigidbody);
  }
}

TEST(CarTemplateTest, TwoCopiesOfOneCarShareNothingThatMoves) {
  const CarCatalogueLoad& load = ShippedCars();
  ASSERT_TRUE(load.ok()) << load.error;
  platform::ClipLibrary clips;
  const auto prefab = CarPrefabs::MakeTemplate(load.cars[0], clips);
  CarTestWorld world;
  auto& first = world.engine().Instantiate(*prefab, {0, 0, 0}, core::Quaternion::identity());
  // Set 5 m to the side so that the two bodies do not overlap.
  auto& second = world.engine().Instantiate(*prefab, {5, 0, 0}, core::Quaternion::identity());
  auto* a = first.GetComponent<SimpleCarController>();
  auto* b = second.GetComponent<SimpleCarController>();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->frontLW, b->frontLW);
  // A shared texture would show one car's rear view in the other car's mirror.
  EXPECT_NE(a->reversecamera->targetTexture, b->reversecamera->targetTexture) << "each car its own mirror picture";
  EXPECT_EQ(a->carhit, b->carhit) << "clips are shared, made once";
}

TEST(CarTemplateTest, ACarAtRestSitsWithItsOriginOnTheGround) {
  const CarCatalogueLoad& load = ShippedCars();
  ASSERT_TRUE(load.ok()) << load.error;
  platform::ClipLibrary clips;
  for (const CarSettings& data : load.cars) {
    SCOPED_TRACE(data.name);
    CarTestWorld world;
    world.AddFloor();
    const auto prefab = CarPrefabs::MakeTemplate(data, clips);
    // Starts 5 cm above the floor, so the car has to drop and settle by itself; the final height
    // then comes from the suspension and not from where it was placed.
    auto& root = world.engine().Instantiate(*prefab, {0, 0.05f, 0}, core::Quaternion::identity());
    // 150 steps are three seconds, time for the springs to stop swinging before height, tilt and
    // speed are read.
    ASSERT_TRUE(world.RunPhysicsSteps(150));
    auto* car = root.GetComponent<SimpleCarController>();
    for (auto* wheel : {car->frontLW, car->frontRW, car->rearLW, car->rearRW}) EXPECT_TRUE(wheel->isGrounded());
    // The wheels rest at their target position, which is where the template's layout puts
    // the ground: spawn points on the ground need no height of their own.
    EXPECT_NEAR(root.transform().position().y, 0, 0.03f);
    // A small tilt is allowed, since weight off the middle presses one axle down more than the
    // other.
    EXPECT_LT(core::Quaternion::Angle(root.transform().rotation(), core::Quaternion::identity()), 1.5f);
    EXPECT_LT(car->carRigidbody->velocity().magnitude(), 0.05f);
  }
}

// Holds each shipped car to limits wide enough for different tunings but tight enough for parking.
// The measured figures are recorded as well, so a change in tuning can be followed while the test
// still passes.
TEST(CarDrivingTest, EveryShippedCarAcceleratesBrakesAndTurnsLikeAParkingCar) {
  const CarCatalogueLoad& load = ShippedCars();
  ASSERT_TRUE(load.ok()) << load.error;
  platform::ClipLibrary clips;
  for (const CarSettings& data : load.cars) {
    SCOPED_TRACE(data.name);
    const DriveFigures figures = MeasureDrive(CarPrefabs::MakeTemplate(data, clips));
    ::testing::Test::RecordProperty(data.name + " to 30 km/h (s)", std::to_string(figures.secondsTo30));
    ::testing::Test::RecordProperty(data.name + " stop from 30 km/h (m)", std::to_string(figures.stoppingMetres));
    ::testing::Test::RecordProperty(data.name + " turning circle (m)", std::to_string(figures.turningDiameter));
    // An unfinished run is infinite and fails here. The same goes for the other two upper limits,
    // while the lower limits alone would let infinity through.
    EXPECT_LT(figures.secondsTo30, 5.0f) << "full throttle reaches 30 km/h within a few seconds";
    // From 8.33 m/s, stopping in 7 m takes a mean slowing of about 5 m/s², and stopping in 1 m
    // would take about 35, so the two limits bracket believable braking.
    EXPECT_LT(figures.stoppingMetres, 7.0f) << "full brake from 30 km/h stops in a short distance";
    EXPECT_GT(figures.stoppingMetres, 1.0f) << "but not as if it hit a wall";
    EXPECT_LT(figures.turningDiameter, 16.0f) << "full lock turns within a parking lot";
    // The rear axle's z is negative, so subtracting it adds the lengths: axles at 1.2 and -1.2
    // give a wheelbase of 2.4 and a least diameter of 4.8 m.
    EXPECT_GT(figures.turningDiameter, 2.0f * data.wheels.frontAxleZ - 2.0f * data.wheels.rearAxleZ)
        << "no car turns tighter than its own wheelbase allows";
  }
}

}  // namespace
