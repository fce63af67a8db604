#include "vehicle/CarCatalogue.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/DataDirectory.h"
#include "platform/Log.h"

namespace {

using nlohmann::json;

/// Shortest text that reads back as the same value: "-5", "0.25", "3.4e+38"; whole
/// numbers in plain digits ("1000000", not "1e+06").
std::string NumberText(double value) {
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return std::to_string(static_cast<long long>(value));
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string("?");
}

std::string KindOf(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return NumberText(value.get<double>());
    default:
      return "something else";
  }
}

/// The interval a number of the car file must lie in, with its unit, and the words the
/// error line uses for it. Every number has one: a value the physics cannot take (a wheel
/// of 1e38 m, a car of no mass) is refused here rather than turning the car's numbers NaN.
struct Limits {
  double low = 0;
  double high = 0;
  bool lowIncluded = true;
  bool highIncluded = true;
  const char* unit = "";  ///< appended to the bounds in the error line; empty for factors

  bool Allows(double value) const {
    const bool aboveLow = lowIncluded ? value >= low : value > low;
    const bool belowHigh = highIncluded ? value <= high : value < high;
    return aboveLow && belowHigh;
  }
  std::string Words() const {
    const std::string unitWords = *unit ? std::string(" ") + unit : std::string();
    if (lowIncluded && highIncluded)
      return "must be between " + NumberText(low) + " and " + NumberText(high) + unitWords;
    return "must be " + std::string(lowIncluded ? "at least " : "above ") + NumberText(low) + " and " +
           (highIncluded ? "at most " : "below ") + NumberText(high) + unitWords;
  }
};

constexpr Limits Between(double low, double high, const char* unit = "") { return {low, high, true, true, unit}; }
/// Above `low` (not at it), up to and including `high`.
constexpr Limits AboveUpTo(double low, double high, const char* unit = "") { return {low, high, false, true, unit}; }

/// Anything placed in the car's own space: the car is a few metres long.
constexpr Limits kInTheCar = Between(-10, 10, "m");
/// A colour channel.
constexpr Limits kChannel = Between(0, 1);
/// A garage bar's fill.
constexpr Limits kBarFill = Between(0, 1);

/// Walks one car file and remembers the first problem; every read after it does nothing,
/// so a car's checks can be written one after another without an early return each.
class CarFileReader {
 public:
  explicit CarFileReader(std::string_view fileLabel) : file_(fileLabel) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  void SetCar(int index, std::string_view name) {
    car_ = "car " + std::to_string(index);
    if (!name.empty()) car_ += " \"" + std::string(name) + "\"";
  }

  /// `field` is the dotted path ("body.mass"); empty for the file as a whole.
  void Fail(std::string_view field, std::string_view problem) {
    if (failed()) return;
    error_ = "[Cars] " + file_ + ": ";
    if (!car_.empty()) error_ += car_ + ": ";
    if (!field.empty()) error_ += std::string(field) + " ";
    error_ += problem;
  }

  /// A required object-valued key.
  const json* Section(const json& parent, std::string_view key, std::string_view path) {
    const json* value = Find(parent, key, path, "an object");
    if (value && !value->is_object()) {
      Fail(path, "must be an object (got " + KindOf(*value) + ")");
      return nullptr;
    }
    return value;
  }

  void Number(const json& object, std::string_view key, std::string_view path, float& out, Limits limits,
              bool required = true) {
    const json* value = required ? Find(object, key, path, "a number") : FindOptional(object, key);
    if (!value) return;
    if (!value->is_number()) {
      Fail(path, "must be a number (got " + KindOf(*value) + ")");
      return;
    }
    const double number = value->get<double>();
    if (!limits.Allows(number)) {
      Fail(path, limits.Words() + " (got " + NumberText(number) + ")");
      return;
    }
    out = static_cast<float>(number);
  }

  void Integer(const json& object, std::string_view key, std::string_view path, int& out, Limits limits,
               bool required = true) {
    const json* value = required ? Find(object, key, path, "a whole number") : FindOptional(object, key);
    if (!value) return;
    if (!value->is_number_integer()) {
      Fail(path, "must be a whole number (got " + KindOf(*value) + ")");
      return;
    }
    const double number = value->get<double>();
    if (!limits.Allows(number)) {
      Fail(path, limits.Words() + " (got " + KindOf(*value) + ")");
      return;
    }
    out = value->get<int>();
  }

  void Text(const json& object, std::string_view key, std::string_view path, std::string& out) {
    const json* value = Find(object, key, path, "a string");
    if (!value) return;
    if (!value->is_string()) {
      Fail(path, "must be a string (got " + KindOf(*value) + ")");
      return;
    }
    out = value->get<std::string>();
    if (out.empty()) Fail(path, "must not be empty");
  }

  /// An array of `count` numbers, each within `limits`.
  template <std::size_t Count>
  void Numbers(const json& object, std::string_view key, std::string_view path, std::array<float, Count>& out,
               Limits limits, std::size_t acceptedShorter = Count) {
    const json* value = Find(object, key, path, "an array of numbers");
    if (!value) return;
    const std::string expected = acceptedShorter == Count ? "an array of " + std::to_string(Count) + " numbers"
                                                          : "an array of " + std::to_string(acceptedShorter) + " or " +
                                                                std::to_string(Count) + " numbers";
    if (!value->is_array()) {
      Fail(path, "must be " + expected + " (got " + KindOf(*value) + ")");
      return;
    }
    if (value->size() != Count && value->size() != acceptedShorter) {
      Fail(path, "must be " + expected + " (got " + std::to_string(value->size()) + ")");
      return;
    }
    for (std::size_t i = 0; i < value->size(); ++i) {
      const std::string item = std::string(path) + "[" + std::to_string(i) + "]";
      const json& element = (*value)[i];
      if (!element.is_number()) {
        Fail(item, "must be a number (got " + KindOf(element) + ")");
        return;
      }
      const double number = element.get<double>();
      if (!limits.Allows(number)) {
        Fail(item, limits.Words() + " (got " + NumberText(number) + ")");
        return;
      }
      out[i] = static_cast<float>(number);
    }
  }

  void Vector(const json& object, std::string_view key, std::string_view path, core::Vector3& out, Limits limits) {
    std::array<float, 3> xyz{out.x, out.y, out.z};
    Numbers(object, key, path, xyz, limits);
    out = {xyz[0], xyz[1], xyz[2]};
  }

  void Colour(const json& object, std::string_view key, std::string_view path, platform::Color& out) {
    std::array<float, 4> rgba{out.r, out.g, out.b, 1};
    Numbers(object, key, path, rgba, kChannel, 3);
    out = {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  /// Refuses keys other than `known` (notes starting with "_" excepted).
  void OnlyKnownKeys(const json& object, std::string_view path, std::initializer_list<std::string_view> known) {
    if (failed()) return;
    for (const auto& [key, value] : object.items()) {
      if (key.starts_with('_')) continue;
      bool isKnown = false;
      for (std::string_view name : known) isKnown = isKnown || key == name;
      if (isKnown) continue;
      std::string list;
      for (std::string_view name : known) list += (list.empty() ? "" : ", ") + std::string(name);
      const std::string where = path.empty() ? key : std::string(path) + "." + key;
      Fail(where, "is not a known field (known here: " + list + "); fix the spelling or remove it");
      return;
    }
  }

 private:
  const json* Find(const json& object, std::string_view key, std::string_view path, std::string_view kind) {
    if (failed()) return nullptr;
    const auto found = object.find(key);
    if (found == object.end()) {
      Fail(path, "is missing (" + std::string(kind) + ")");
      return nullptr;
    }
    return &*found;
  }

  const json* FindOptional(const json& object, std::string_view key) {
    if (failed()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
  }

  std::string file_;
  std::string car_;
  std::string error_;
};

/// One car; `takenNames` are the names of the cars before it.
CarSettings ReadCar(CarFileReader& reader, const json& car, int index, std::set<std::string>& takenNames) {
  CarSettings settings;
  reader.SetCar(index, {});
  if (!car.is_object()) {
    reader.Fail("", "must be an object (got " + KindOf(car) + ")");
    return settings;
  }
  reader.Text(car, "name", "name", settings.name);
  reader.SetCar(index, settings.name);
  if (!reader.failed() && !takenNames.insert(settings.name).second) {
    reader.Fail("name", "is used by an earlier car; every car needs its own name");
  }
  reader.OnlyKnownKeys(car, "", {"name", "body", "cabin", "wheels", "controller", "colors", "garage"});

  if (const json* body = reader.Section(car, "body", "body")) {
    reader.Vector(*body, "size", "body.size", settings.bodySize, AboveUpTo(0, 20, "m"));
    reader.Vector(*body, "center", "body.center", settings.bodyCenter, kInTheCar);
    reader.Number(*body, "mass", "body.mass", settings.bodyMass, Between(50, 50000, "kg"));
    reader.Vector(*body, "centerOfMass", "body.centerOfMass", settings.centerOfMass, kInTheCar);
    reader.OnlyKnownKeys(*body, "body", {"size", "center", "mass", "centerOfMass"});
    if (!reader.failed() && settings.bodyCenter.y - settings.bodySize.y / 2 <= 0) {
      reader.Fail("body.center", "puts the bottom of the body at or below the ground (y " +
                                     NumberText(settings.bodyCenter.y - settings.bodySize.y / 2) +
                                     "); raise center[1] above half the height");
    }
  }
  if (const json* cabin = reader.Section(car, "cabin", "cabin")) {
    reader.Vector(*cabin, "size", "cabin.size", settings.cabinSize, AboveUpTo(0, 20, "m"));
    reader.Vector(*cabin, "center", "cabin.center", settings.cabinCenter, kInTheCar);
    reader.OnlyKnownKeys(*cabin, "cabin", {"size", "center"});
  }
  if (const json* wheels = reader.Section(car, "wheels", "wheels")) {
    CarWheelSettings& w = settings.wheels;
    reader.Number(*wheels, "trackWidth", "wheels.trackWidth", w.trackWidth, AboveUpTo(0, 5, "m"));
    reader.Number(*wheels, "frontAxleZ", "wheels.frontAxleZ", w.frontAxleZ, kInTheCar);
    reader.Number(*wheels, "rearAxleZ", "wheels.rearAxleZ", w.rearAxleZ, kInTheCar);
    reader.Number(*wheels, "radius", "wheels.radius", w.radius, Between(0.05, 2, "m"));
    reader.Number(*wheels, "width", "wheels.width", w.width, AboveUpTo(0, 2, "m"));
    reader.Number(*wheels, "mass", "wheels.mass", w.mass, Between(1, 1000, "kg"));
    reader.Number(*wheels, "suspensionDistance", "wheels.suspensionDistance", w.suspensionDistance,
                  AboveUpTo(0, 2, "m"));
    reader.Number(*wheels, "spring", "wheels.spring", w.spring, AboveUpTo(0, 1e6, "N/m"));
    reader.Number(*wheels, "damper", "wheels.damper", w.damper, Between(0, 1e5, "N s/m"));
    reader.Number(*wheels, "targetPosition", "wheels.targetPosition", w.targetPosition, Between(0, 1));
    reader.Number(*wheels, "forceAppPointDistance", "wheels.forceAppPointDistance", w.forceAppPointDistance,
                  Between(-2, 2, "m"));
    reader.Number(*wheels, "forwardStiffness", "wheels.forwardStiffness", w.forwardStiffness, AboveUpTo(0, 10));
    reader.Number(*wheels, "sidewaysStiffness", "wheels.sidewaysStiffness", w.sidewaysStiffness, AboveUpTo(0, 10));
    reader.OnlyKnownKeys(
        *wheels, "wheels",
        {"trackWidth", "frontAxleZ", "rearAxleZ", "radius", "width", "mass", "suspensionDistance", "spring", "damper",
         "targetPosition", "forceAppPointDistance", "forwardStiffness", "sidewaysStiffness"});
    if (!reader.failed() && w.frontAxleZ <= w.rearAxleZ) {
      reader.Fail("wheels.frontAxleZ", "must be ahead of wheels.rearAxleZ (got " + NumberText(w.frontAxleZ) + " and " +
                                           NumberText(w.rearAxleZ) + ")");
    }
    // A centre of mass outside the wheelbase tips the car onto its nose or tail.
    if (!reader.failed() && (settings.centerOfMass.z <= w.rearAxleZ || settings.centerOfMass.z >= w.frontAxleZ)) {
      reader.Fail("body.centerOfMass", "must lie between the axles (z " + NumberText(settings.centerOfMass.z) +
                                           ", axles at " + NumberText(w.rearAxleZ) + " and " +
                                           NumberText(w.frontAxleZ) + ")");
    }
  }
  if (const json* controller = reader.Section(car, "controller", "controller")) {
    CarDriveSettings& d = settings.drive;
    reader.Number(*controller, "motarForce", "controller.motarForce", d.motarForce, AboveUpTo(0, 20000, "N m"));
    reader.Number(*controller, "breakForce", "controller.breakForce", d.breakForce, AboveUpTo(0, 50000, "N m"));
    reader.Number(*controller, "maxSteeringAngle", "controller.maxSteeringAngle", d.maxSteeringAngle,
                  {0, 90, false, false, "degrees"});
    reader.Number(*controller, "breakLightIntensity", "controller.breakLightIntensity", d.breakLightIntensity,
                  Between(0, 1), false);
    reader.Number(*controller, "downForce", "controller.downForce", d.downForce, Between(0, 1000, "N per km/h"), false);
    reader.Number(*controller, "maxEngineRPM", "controller.maxEngineRPM", d.maxEngineRPM, Between(0, 20000, "N m"),
                  false);
    reader.Number(*controller, "maxSpeed", "controller.maxSpeed", d.maxSpeed, AboveUpTo(0, 400, "km/h"), false);
    reader.OnlyKnownKeys(*controller, "controller",
                         {"motarForce", "breakForce", "maxSteeringAngle", "breakLightIntensity", "downForce",
                          "maxEngineRPM", "maxSpeed"});
  }
  if (const json* colors = reader.Section(car, "colors", "colors")) {
    reader.Colour(*colors, "body", "colors.body", settings.bodyColor);
    reader.Colour(*colors, "cabin", "colors.cabin", settings.cabinColor);
    reader.Colour(*colors, "wheels", "colors.wheels", settings.wheelColor);
    reader.OnlyKnownKeys(*colors, "colors", {"body", "cabin", "wheels"});
  }
  if (const json* garage = reader.Section(car, "garage", "garage")) {
    CarGarageSettings& g = settings.garage;
    reader.Number(*garage, "maxSpeed", "garage.maxSpeed", g.maxSpeed, kBarFill);
    reader.Number(*garage, "maxSteerAngle", "garage.maxSteerAngle", g.maxSteerAngle, kBarFill);
    reader.Number(*garage, "maxBrake", "garage.maxBrake", g.maxBrake, kBarFill);
    reader.Number(*garage, "maxNos", "garage.maxNos", g.maxNos, kBarFill);
    reader.Integer(*garage, "carPrice", "garage.carPrice", g.carPrice, Between(0, 10'000'000, "coins"), false);
    reader.OnlyKnownKeys(*garage, "garage", {"maxSpeed", "maxSteerAngle", "maxBrake", "maxNos", "carPrice"});
  }
  return settings;
}

CarCatalogueLoad Refused(std::string error) {
  platform::Log::Error(error);
  return {{}, std::move(error)};
}

/// nlohmann's message without its "[json.exception.parse_error.101] " prefix.
std::string_view WithoutExceptionTag(std::string_view message) {
  if (message.starts_with('[')) {
    if (const auto close = message.find("] "); close != std::string_view::npos) message.remove_prefix(close + 2);
  }
  return message;
}

/// " (line 3, column 7): syntax error ..." from nlohmann's parse error message.
std::string ParseErrorDetail(std::string_view message) {
  message = WithoutExceptionTag(message);
  constexpr std::string_view kAt = "parse error at ";
  constexpr std::string_view kPlain = "parse error: ";
  if (message.starts_with(kAt)) {
    message.remove_prefix(kAt.size());
    if (const auto colon = message.find(": "); colon != std::string_view::npos) {
      return " (" + std::string(message.substr(0, colon)) + "): " + std::string(message.substr(colon + 2));
    }
  } else if (message.starts_with(kPlain)) {
    message.remove_prefix(kPlain.size());
  }
  return ": " + std::string(message);
}

}  // namespace

CarCatalogueLoad CarCatalogue::Parse(std::string_view text, std::string_view fileLabel) {
  const std::string file(fileLabel);
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    return Refused("[Cars] " + file + ": not valid JSON at byte " + std::to_string(error.byte) +
                   ParseErrorDetail(error.what()));
  } catch (const std::exception& error) {
    return Refused("[Cars] " + file + ": could not be read: " + std::string(WithoutExceptionTag(error.what())));
  }

  // The checks below look at each value's type before reading it, so nothing should throw;
  // the guard keeps a slip in them from taking the game down with a bad file.
  try {
    CarFileReader reader(file);
    if (!document.is_object()) return Refused("[Cars] " + file + ": must hold an object with a \"cars\" array");
    reader.OnlyKnownKeys(document, "", {"cars"});
    const auto cars = document.find("cars");
    if (!reader.failed() && cars == document.end()) reader.Fail("cars", "is missing (an array of cars)");
    if (!reader.failed() && !cars->is_array()) reader.Fail("cars", "must be an array (got " + KindOf(*cars) + ")");
    if (!reader.failed() && cars->empty()) reader.Fail("cars", "must list at least one car (got none)");
    if (reader.failed()) return Refused(reader.error());

    CarCatalogueLoad load;
    std::set<std::string> names;
    for (std::size_t i = 0; i < cars->size(); ++i) {
      CarSettings car = ReadCar(reader, (*cars)[i], static_cast<int>(i), names);
      if (reader.failed()) return Refused(reader.error());
      load.cars.push_back(std::move(car));
    }
    return load;
  } catch (const std::exception& error) {
    return Refused("[Cars] " + file + ": could not be read: " + std::string(WithoutExceptionTag(error.what())));
  }
}

CarCatalogueLoad CarCatalogue::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return Refused("[Cars] " + file.string() +
                   ": cannot be opened; check that the file exists (data folder: set "
                   "PARKING_DATA_DIR to move it)");
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Refused("[Cars] " + file.string() + ": could not be read to the end");
  return Parse(text.str(), file.string());
}

CarCatalogueLoad CarCatalogue::LoadShipped() { return Load(platform::GameDataFile(kFileName)); }
