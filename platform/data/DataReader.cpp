/*
 * Turns members of parsed JSON into checked C++ values and words the first thing wrong with them.
 * A typed read fetches its value through `Member`, which deals with absence, then checks kind and
 * limits, and writes to the caller's variable only once those checks pass. The reads share
 * `error_`: `Fail` fills it once and `failed()` tests it, so the order of a caller's checks
 * decides which problem is reported. `Number`, `Vector` and `Colour` are thin layers over
 * `Numbers`, which passes arrays on to `NumbersAt`.
 */
#include "platform/data/DataReader.h"

#include <array>
#include <vector>

#include "platform/data/JsonText.h"
#include "platform/data/NumberText.h"

namespace platform {

DataReader::DataReader(std::string_view tag, std::string_view file) : tag_(tag), file_(file) {}

// The line is built at once from the current subject, so `SetSubject` has to come before the reads
// it describes. A kept error is never empty, even with empty arguments, because the separators are
// always added; `failed()` relies on that.
void DataReader::Fail(std::string_view path, std::string_view problem) {
  if (failed()) return;
  error_ = tag_ + " " + file_ + ": ";
  if (!subject_.empty()) error_ += subject_ + ": ";
  if (!path.empty()) error_ += std::string(path) + " ";
  error_ += problem;
}

// Unlike the typed reads, this still parses after an earlier failure; only the error line stays
// the old one.
std::optional<DataReader::Json> DataReader::Parse(std::string_view text) {
  JsonText parsed = JsonText::Parse(text);
  if (!parsed.value) Fail("", parsed.error);
  return std::move(parsed.value);
}

std::string DataReader::Path(std::string_view parent, std::string_view key) {
  return parent.empty() ? std::string(key) : std::string(parent) + "." + std::string(key);
}

std::string DataReader::Item(std::string_view parent, std::size_t index) {
  return std::string(parent) + "[" + std::to_string(index) + "]";
}

std::string DataReader::KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      // Booleans are named by value, so a message reads "(got true)".
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return NumberText(value.get<double>());
    default:
      return "something else";
  }
}

// A value that is not an object passes silently here; `IsObject` or `Section` is what refuses it.
// Keys are visited in the JSON object's own sorted order, so with several unknown keys the
// alphabetically first is reported, not the first in the file.
void DataReader::KnownKeys(const Json& object, std::string_view path, std::initializer_list<std::string_view> known) {
  if (failed() || !object.is_object()) return;
  for (const auto& [key, value] : object.items()) {
    if (key.starts_with('_')) continue;
    bool isKnown = false;
    for (std::string_view name : known) isKnown = isKnown || key == name;
    if (isKnown) continue;
    std::string list;
    for (std::string_view name : known) list += (list.empty() ? "" : ", ") + std::string(name);
    Fail(Path(path, key), "is not a known field (known here: " + list + "); fix the spelling or remove it");
    return;
  }
}

// The returned pointer points into `object`, so it holds only while that JSON is alive and
// unchanged. A member written as null counts as present: even an optional one is returned, and the
// typed read then refuses it with "(got null)".
const DataReader::Json* DataReader::Member(const Json& object, std::string_view path, const DataKey& key,
                                           std::string_view need) {
  if (failed()) return nullptr;
  const auto found = object.find(key.name);
  if (found != object.end()) return &*found;
  // The key's own wording wins over the general one: with an empty `key.need`, a missing "mass"
  // read as a number gives "mass is missing: a number".
  if (key.required) Fail(Path(path, key.name), "is missing: " + std::string(key.need.empty() ? need : key.need));
  return nullptr;
}

bool DataReader::IsObject(const Json& value, std::string_view path) {
  if (failed()) return false;
  if (value.is_object()) return true;
  Fail(path, "must be an object (got " + KindOf(value) + ")");
  return false;
}

const DataReader::Json* DataReader::Section(const Json& object, std::string_view path, const DataKey& key) {
  const Json* value = Member(object, path, key, "an object");
  return value && IsObject(*value, Path(path, key.name)) ? value : nullptr;
}

// With `shortest` at 0 an empty list is accepted, so the caller must cope with having no items.
const DataReader::Json* DataReader::List(const Json& object, std::string_view path, const DataKey& key,
                                         std::size_t shortest) {
  const Json* value = Member(object, path, key, "a list");
  if (!value) return nullptr;
  if (!value->is_array()) {
    Fail(Path(path, key.name), "must be a list (got " + KindOf(*value) + ")");
    return nullptr;
  }
  if (value->size() < shortest) {
    Fail(Path(path, key.name),
         "must be a list of at least " + std::to_string(shortest) + " (got " + std::to_string(value->size()) + ")");
    return nullptr;
  }
  return value;
}

bool DataReader::Number(const Json& object, std::string_view path, const DataKey& key, float& out,
                        const NumberLimits& limits) {
  // A span of one makes `Numbers` expect a bare number instead of an array.
  return Numbers(object, path, key, std::span<float>(&out, 1), std::span<const NumberLimits>(&limits, 1));
}

bool DataReader::Integer(const Json& object, std::string_view path, const DataKey& key, int& out,
                         const NumberLimits& limits) {
  const Json* value = Member(object, path, key, "a whole number");
  if (!value) return false;
  const std::string field = Path(path, key.name);
  // The check goes by how the number is written: 3 passes, but 3.0 is held as floating point and
  // is refused.
  if (!value->is_number_integer()) {
    Fail(field, "must be a whole number (got " + KindOf(*value) + ")");
    return false;
  }
  // Must come before `get<int>()`, which converts without a range check; the limits therefore need
  // to lie within what an int can hold.
  if (!limits.Allows(value->get<double>())) {
    Fail(field, limits.Words() + " (got " + KindOf(*value) + ")");
    return false;
  }
  out = value->get<int>();
  return true;
}

bool DataReader::Text(const Json& object, std::string_view path, const DataKey& key, std::string& out,
                      std::size_t longest) {
  const Json* value = Member(object, path, key, "a string");
  if (!value) return false;
  if (!value->is_string()) {
    Fail(Path(path, key.name), "must be a string (got " + KindOf(*value) + ")");
    return false;
  }
  const std::string& text = value->get_ref<const std::string&>();
  if (longest > 0) {
    std::size_t characters = 0;
    // Each code point has exactly one byte that is not a continuation byte: "é" is 0xC3 0xA9, and
    // only 0xC3 is counted, giving 1.
    for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80 ? 1 : 0;  // not a continuation byte
    if (characters > longest) {
      Fail(Path(path, key.name),
           "must be at most " + std::to_string(longest) + " characters long (got " + std::to_string(characters) + ")");
      return false;
    }
  }
  out = text;
  return true;
}

// `out` becomes the position in `names`: for "a", "b", "c" the text "b" gives 1. Reordering the
// list changes what callers receive.
bool DataReader::Choice(const Json& object, std::string_view path, const DataKey& key,
                        std::initializer_list<std::string_view> names, int& out) {
  std::string list;
  for (std::string_view name : names) list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
  const std::string words = "must be one of " + list;
  // Dropping the 8 characters of "must be " leaves "one of ...", which reads properly after "is
  // missing: ".
  const Json* value = Member(object, path, key, words.substr(8));
  if (!value) return false;
  if (value->is_string()) {
    int index = 0;
    for (std::string_view name : names) {
      if (value->get_ref<const std::string&>() == name) {
        out = index;
        return true;
      }
      ++index;
    }
  }
  // Reached by both a wrong kind and an unlisted string. The string is quoted in full, as `KindOf`
  // would only say "a string".
  Fail(Path(path, key.name), words + " (got " + (value->is_string() ? value->dump() : KindOf(*value)) + ")");
  return false;
}

bool DataReader::Numbers(const Json& object, std::string_view path, const DataKey& key, std::span<float> out,
                         std::span<const NumberLimits> limits, std::string_view meaning, std::size_t shortest) {
  const bool single = out.size() == 1;
  const Json* value = Member(object, path, key, single ? "a number" : "an array of numbers");
  if (!value) return false;
  const std::string field = Path(path, key.name);
  if (!single) return NumbersAt(*value, field, out, limits, meaning, shortest);
  if (!value->is_number()) {
    Fail(field, "must be a number (got " + KindOf(*value) + ")");
    return false;
  }
  const double number = value->get<double>();
  // Limits are tested on the double, before narrowing to float can round it or push it out of
  // range.
  if (!limits[0].Allows(number)) {
    Fail(field, limits[0].Words() + " (got " + NumberText(number) + ")");
    return false;
  }
  out[0] = static_cast<float>(number);
  return true;
}

bool DataReader::NumbersAt(const Json& value, std::string_view path, std::span<float> out,
                           std::span<const NumberLimits> limits, std::string_view meaning, std::size_t shortest) {
  if (failed()) return false;
  const std::size_t count = out.size();
  // 0 means the full length is required. For an `out` of 4, `shortest` 3 accepts 3 or 4 numbers,
  // while 0 or 9 accepts exactly 4.
  if (shortest == 0 || shortest > count) shortest = count;
  const std::string counted =
      shortest == count ? std::to_string(count) : std::to_string(shortest) + " or " + std::to_string(count);
  const std::string after = meaning.empty() ? std::string() : ": " + std::string(meaning);
  if (!value.is_array()) {
    Fail(path, "must be an array of " + counted + " numbers (got " + KindOf(value) + ")" + after);
    return false;
  }
  // The upper bound also keeps the final copy inside `out`.
  if (value.size() < shortest || value.size() > count) {
    Fail(path, "must be an array of " + counted + " numbers (got " + std::to_string(value.size()) + ")" + after);
    return false;
  }
  std::vector<float> read(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string item = Item(path, i);
    const Json& element = value[i];
    if (!element.is_number()) {
      Fail(item, "must be a number (got " + KindOf(element) + ")");
      return false;
    }
    // One limit per slot of `out`, even if the array is shorter; otherwise the first entry serves
    // every item, so `limits` must not be empty.
    const NumberLimits& limit = limits.size() == count ? limits[i] : limits[0];
    const double number = element.get<double>();
    if (!limit.Allows(number)) {
      Fail(item, limit.Words() + " (got " + NumberText(number) + ")");
      return false;
    }
    read[i] = static_cast<float>(number);
  }
  // Stored only once all are good: a refused array leaves `out` as it was.
  for (std::size_t i = 0; i < value.size(); ++i) out[i] = read[i];
  return true;
}

bool DataReader::Vector(const Json& object, std::string_view path, const DataKey& key, core::Vector3& out,
                        const NumberLimits& limits, std::string_view meaning) {
  // Goes through an array because `Numbers` writes to a contiguous span; `out` is assigned only
  // after all three pass.
  std::array<float, 3> xyz{out.x, out.y, out.z};
  if (!Numbers(object, path, key, xyz, std::span<const NumberLimits>(&limits, 1), meaning)) return false;
  out = {xyz[0], xyz[1], xyz[2]};
  return true;
}

bool DataReader::Colour(const Json& object, std::string_view path, const DataKey& key, Color& out) {
  static constexpr NumberLimits kChannel = Between(0, 1);
  // Alpha starts at 1 rather than `out`'s own value, so [0.2, 0.4, 0.6] yields an opaque colour
  // whatever alpha `out` had before.
  std::array<float, 4> rgba{out.r, out.g, out.b, 1};
  if (!Numbers(object, path, key, rgba, std::span<const NumberLimits>(&kChannel, 1), "r, g, b and alpha, each 0 to 1",
               3)) {
    return false;
  }
  out = {rgba[0], rgba[1], rgba[2], rgba[3]};
  return true;
}

}  // namespace platform
