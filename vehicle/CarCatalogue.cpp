/*
 * Turns the text of a car file into a list of CarSettings, or into one logged error and no cars.
 * Load reads the file and passes its text to Parse, which hands each array entry to ReadCar and
 * its section readers. They share one DataReader and return no verdict of their own, so Parse asks
 * its failed() after each car. The body is read before the wheels because the axle check needs the
 * centre of mass.
 */
#include "vehicle/CarCatalogue.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/DataDirectory.h"
#include "platform/Log.h"
#include "platform/data/DataReader.h"
#include "platform/data/NumberText.h"
#include "platform/data/TextFile.h"

namespace {

using nlohmann::json;
using platform::AboveBelow;
using platform::AboveUpTo;
using platform::Between;
using platform::DataKey;
using platform::DataReader;
using platform::NumberText;

/// Anything placed in the car's own space: the car is a few metres long.
constexpr platform::NumberLimits kInTheCar = Between(-10, 10, "m");
/// A garage bar's fill.
constexpr platform::NumberLimits kBarFill = Between(0, 1);

// Leaves the settings as they were when Section gives null. The closing check combines two fields,
// so it waits until nothing has failed; otherwise it could judge a default in place of the file's
// value.
void ReadBody(DataReader& r, const json& car, CarSettings& settings) {
  const json* body = r.Section(car, "", "body");
  if (!body) return;
  r.Vector(*body, "body", "size", settings.bodySize, AboveUpTo(0, 20, "m"));
  r.Vector(*body, "body", "center", settings.bodyCenter, kInTheCar);
  r.Number(*body, "body", "mass", settings.bodyMass, Between(50, 50000, "kg"));
  r.Vector(*body, "body", "centerOfMass", settings.centerOfMass, kInTheCar);
  // Starts from the current style, so an omitted key keeps the default. The position in the name
  // list becomes the enum value, so both must stay in the same order: "van" is entry 4, which
  // casts to CarBodyStyle::Van.
  int style = static_cast<int>(settings.bodyStyle);
  if (r.Choice(*body, "body", DataKey::Optional("style"),
               {kCarBodyStyleNames[0], kCarBodyStyleNames[1], kCarBodyStyleNames[2], kCarBodyStyleNames[3],
                kCarBodyStyleNames[4], kCarBodyStyleNames[5]},
               style)) {
    settings.bodyStyle = static_cast<CarBodyStyle>(style);
  }
  r.KnownKeys(*body, "body", {"size", "center", "mass", "centerOfMass", "style"});
  // The underside is the centre's height less half the body's. A centre at 0.6 m with a height of
  // 0.6 m leaves 0.3 m clear and passes; a height of 1.2 m gives 0 and is refused.
  if (!r.failed() && settings.bodyCenter.y - settings.bodySize.y / 2 <= 0) {
    r.Fail("body.center", "puts the bottom of the body at or below the ground (y " +
                              NumberText(settings.bodyCenter.y - settings.bodySize.y / 2) +
                              "); raise center[1] above half the height");
  }
}

// Must run after ReadBody: the last check compares the axles with the centre of mass stored there,
// which is why this takes the whole settings and not just the wheel part.
void ReadWheels(DataReader& r, const json& car, CarSettings& settings) {
  const json* wheels = r.Section(car, "", "wheels");
  if (!wheels) return;
  CarWheelSettings& w = settings.wheels;
  const char* at = "wheels";
  r.Number(*wheels, at, "trackWidth", w.trackWidth, AboveUpTo(0, 5, "m"));
  r.Number(*wheels, at, "frontAxleZ", w.frontAxleZ, kInTheCar);
  r.Number(*wheels, at, "rearAxleZ", w.rearAxleZ, kInTheCar);
  r.Number(*wheels, at, "radius", w.radius, Between(0.05, 2, "m"));
  r.Number(*wheels, at, "width", w.width, AboveUpTo(0, 2, "m"));
  r.Number(*wheels, at, "mass", w.mass, Between(1, 1000, "kg"));
  r.Number(*wheels, at, "suspensionDistance", w.suspensionDistance, AboveUpTo(0, 2, "m"));
  r.Number(*wheels, at, "spring", w.spring, AboveUpTo(0, 1e6, "N/m"));
  r.Number(*wheels, at, "damper", w.damper, Between(0, 1e5, "N s/m"));
  r.Number(*wheels, at, "targetPosition", w.targetPosition, Between(0, 1));
  r.Number(*wheels, at, "forceAppPointDistance", w.forceAppPointDistance, Between(-2, 2, "m"));
  r.Number(*wheels, at, "forwardStiffness", w.forwardStiffness, AboveUpTo(0, 10));
  r.Number(*wheels, at, "sidewaysStiffness", w.sidewaysStiffness, AboveUpTo(0, 10));
  // A setting read above must also be listed here, or a file that uses it is refused for an
  // unknown key.
  r.KnownKeys(*wheels, at,
              {"trackWidth", "frontAxleZ", "rearAxleZ", "radius", "width", "mass", "suspensionDistance", "spring",
               "damper", "targetPosition", "forceAppPointDistance", "forwardStiffness", "sidewaysStiffness"});
  // Axles at the same z are refused too. The next check relies on this order, taking the rear axle
  // as its lower bound and the front one as its upper.
  if (!r.failed() && w.frontAxleZ <= w.rearAxleZ) {
    r.Fail("wheels.frontAxleZ", "must be ahead of wheels.rearAxleZ (got " + NumberText(w.frontAxleZ) + " and " +
                                    NumberText(w.rearAxleZ) + ")");
  }
  // A centre of mass outside the wheelbase tips the car onto its nose or tail.
  if (!r.failed() && (settings.centerOfMass.z <= w.rearAxleZ || settings.centerOfMass.z >= w.frontAxleZ)) {
    // A centre exactly on an axle counts as outside: with axles at -1.3 and 1.3, z 1.3 fails and 0
    // passes.
    r.Fail("body.centerOfMass", "must lie between the axles (z " + NumberText(settings.centerOfMass.z) + ", axles at " +
                                    NumberText(w.rearAxleZ) + " and " + NumberText(w.frontAxleZ) + ")");
  }
}

void ReadController(DataReader& r, const json& car, CarDriveSettings& d) {
  const json* controller = r.Section(car, "", "controller");
  if (!controller) return;
  const char* at = "controller";
  r.Number(*controller, at, "motarForce", d.motarForce, AboveUpTo(0, 20000, "N m"));
  r.Number(*controller, at, "breakForce", d.breakForce, AboveUpTo(0, 50000, "N m"));
  r.Number(*controller, at, "maxSteeringAngle", d.maxSteeringAngle, AboveBelow(0, 90, "degrees"));
  r.Number(*controller, at, DataKey::Optional("breakLightIntensity"), d.breakLightIntensity, Between(0, 1));
  r.Number(*controller, at, DataKey::Optional("downForce"), d.downForce, Between(0, 1000, "N per km/h"));
  r.Number(*controller, at, DataKey::Optional("maxEngineRPM"), d.maxEngineRPM, Between(0, 20000, "N m"));
  r.Number(*controller, at, DataKey::Optional("maxSpeed"), d.maxSpeed, AboveUpTo(0, 400, "km/h"));
  r.KnownKeys(
      *controller, at,
      {"motarForce", "breakForce", "maxSteeringAngle", "breakLightIntensity", "downForce", "maxEngineRPM", "maxSpeed"});
}

// Bar fills and a price, kept apart from the driving values: maxSpeed here is a share of a bar
// from 0 to 1, while the controller's maxSpeed is in km/h.
void ReadGarage(DataReader& r, const json& car, CarGarageSettings& g) {
  const json* garage = r.Section(car, "", "garage");
  if (!garage) return;
  const char* at = "garage";
  r.Number(*garage, at, "maxSpeed", g.maxSpeed, kBarFill);
  r.Number(*garage, at, "maxSteerAngle", g.maxSteerAngle, kBarFill);
  r.Number(*garage, at, "maxBrake", g.maxBrake, kBarFill);
  r.Number(*garage, at, "maxNos", g.maxNos, kBarFill);
  r.Integer(*garage, at, DataKey::Optional("carPrice"), g.carPrice, Between(0, 10'000'000, "coins"));
  r.KnownKeys(*garage, at, {"maxSpeed", "maxSteerAngle", "maxBrake", "maxNos", "carPrice"});
}

/// One car; `takenNames` are the names of the cars before it.
CarSettings ReadCar(DataReader& r, const json& car, int index, std::set<std::string>& takenNames) {
  CarSettings settings;
  const std::string subject = "car " + std::to_string(index);
  r.SetSubject(subject);
  if (!r.IsObject(car, "")) return settings;
  if (r.Text(car, "", "name", settings.name) && settings.name.empty()) r.Fail("name", "must not be empty");
  // From here on errors give the name as well as the index; a car whose name failed keeps the bare
  // index.
  if (!r.failed()) r.SetSubject(subject + " \"" + settings.name + "\"");
  // insert reports false for a name already in the set, which lasts for one whole Parse. The
  // failure test comes first, so a missing or empty name is not recorded.
  if (!r.failed() && !takenNames.insert(settings.name).second) {
    r.Fail("name", "is used by an earlier car; every car needs its own name");
  }
  r.KnownKeys(car, "", {"name", "body", "cabin", "wheels", "controller", "colors", "garage"});

  ReadBody(r, car, settings);
  if (const json* cabin = r.Section(car, "", "cabin")) {
    r.Vector(*cabin, "cabin", "size", settings.cabinSize, AboveUpTo(0, 20, "m"));
    r.Vector(*cabin, "cabin", "center", settings.cabinCenter, kInTheCar);
    r.KnownKeys(*cabin, "cabin", {"size", "center"});
  }
  ReadWheels(r, car, settings);
  ReadController(r, car, settings.drive);
  if (const json* colors = r.Section(car, "", "colors")) {
    r.Colour(*colors, "colors", "body", settings.bodyColor);
    r.Colour(*colors, "colors", "cabin", settings.cabinColor);
    r.Colour(*colors, "colors", "wheels", settings.wheelColor);
    r.KnownKeys(*colors, "colors", {"body", "cabin", "wheels"});
  }
  ReadGarage(r, car, settings.garage);
  return settings;
}

CarCatalogueLoad Refused(std::string error) {
  // Logs before the move, which may empty the string. The text must not be empty, since ok() takes
  // an empty error to mean success.
  platform::Log::Error(error);
  return {{}, std::move(error)};
}

}  // namespace

CarCatalogueLoad CarCatalogue::Parse(std::string_view text, std::string_view fileLabel) {
  DataReader r("[Cars]", fileLabel);
  const std::optional<json> document = r.Parse(text);
  if (!document) return Refused(r.error());
  if (!document->is_object()) r.Fail("", "must hold an object with a \"cars\" array");
  r.KnownKeys(*document, "", {"cars"});
  // The loop below uses this pointer without a null test, so it counts on List having recorded a
  // failure whenever it returns null.
  const json* cars = r.List(*document, "", {"cars", true, "an array of cars"});
  if (cars && cars->empty()) r.Fail("cars", "must list at least one car (got none)");
  if (r.failed()) return Refused(r.error());

  CarCatalogueLoad load;
  std::set<std::string> names;
  for (std::size_t i = 0; i < cars->size(); ++i) {
    CarSettings car = ReadCar(r, (*cars)[i], static_cast<int>(i), names);
    // The first car is the one a player starts with; the garage's prices climb after it.
    if (!r.failed() && i >= 2 && car.garage.carPrice <= load.cars.back().garage.carPrice) {
      // back() is still the previous car, as this one is added only after passing. Indices count
      // from 0: car 2 is the first compared, against car 1, and an equal price fails. The price of
      // car 0 plays no part.
      r.Fail("garage.carPrice", "must be above the price of car " + std::to_string(i - 1) + " (got " +
                                    std::to_string(car.garage.carPrice) + ", car " + std::to_string(i - 1) + " costs " +
                                    std::to_string(load.cars.back().garage.carPrice) +
                                    "); the prices rise from the second car on");
    }
    if (r.failed()) return Refused(r.error());
    load.cars.push_back(std::move(car));
  }
  return load;
}

CarCatalogueLoad CarCatalogue::Load(const std::filesystem::path& file) {
  const platform::TextFile read = platform::TextFile::Read(file);
  if (read.failure == platform::TextFile::Failure::CannotOpen) {
    return Refused("[Cars] " + file.string() + ": " + read.Words() +
                   "; check that the file exists (data folder: set PARKING_DATA_DIR to move it)");
  }
  if (!read.ok()) return Refused("[Cars] " + file.string() + ": " + read.Words());
  return Parse(read.text, file.string());
}

CarCatalogueLoad CarCatalogue::LoadShipped() { return Load(platform::GameDataFile(kFileName)); }
