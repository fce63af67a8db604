#pragma once

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "core/Vector3.h"
#include "platform/Color.h"
#include "platform/data/NumberLimits.h"

namespace platform {

/// A member a data file's object may or must have.
struct DataKey {
  DataKey(const char* key) : name(key) {}  // NOLINT: a plain key is a required one
  DataKey(const char* key, bool isRequired, std::string_view missing = {})
      : name(key), required(isRequired), need(missing) {}

  std::string_view name;
  bool required = true;
  /// What to say when it is missing ("the spawn point needs [x, y, z] (m)"); empty: the
  /// kind of value the read wants ("a number").
  std::string_view need;

  /// A key that may be left out.
  static DataKey Optional(const char* key) { return {key, false}; }
};

/// Checks one parsed data file and keeps the first problem as its error line:
/// "[Cars] data/cars.json: car 3 \"Van\": wheels.radius must be between 0.05 and 2 m (got 3.4e+38)".
///
/// Every read after a failure does nothing and returns false (or null), so a file's checks
/// can be written one after another without an early return each. Fields are named by
/// dotted paths ("path.segments[0].poses[2]"). Keys starting with "_" are notes for the
/// people editing the file; `KnownKeys` skips them and refuses any other key it does not
/// know, so a misspelt optional value cannot go unnoticed. Never throws, never logs: the
/// caller writes the one line.
class DataReader {
 public:
  using Json = nlohmann::json;

  /// `tag` starts the error line ("[Levels]"); `file` names the file in it.
  DataReader(std::string_view tag, std::string_view file);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  /// Words before the field in every later error line ("car 3 \"Van\""); empty for none.
  void SetSubject(std::string_view subject) { subject_ = subject; }
  /// Keeps `problem` about the field at `path` (empty: the file or the subject as a whole),
  /// unless a problem is already kept.
  void Fail(std::string_view path, std::string_view problem);

  /// Parses the file's text; on failure keeps "not valid JSON at byte ..." and returns null.
  std::optional<Json> Parse(std::string_view text);

  /// "ground" and "size" give "ground.size"; an empty parent gives the key alone.
  static std::string Path(std::string_view parent, std::string_view key);
  /// "barriers" and 3 give "barriers[3]".
  static std::string Item(std::string_view parent, std::size_t index);
  /// "null", "an object", "a string", "true", or the number itself: for "(got ...)".
  static std::string KindOf(const Json& value);

  /// Refuses a key of `object` that is not in `known` (notes starting with "_" excepted).
  void KnownKeys(const Json& object, std::string_view path, std::initializer_list<std::string_view> known);

  /// The member, or null: when it is absent (a failure only when it is required) or after a
  /// failure. `need` says what a missing member should be.
  const Json* Member(const Json& object, std::string_view path, const DataKey& key, std::string_view need);
  /// A member that must be an object.
  const Json* Section(const Json& object, std::string_view path, const DataKey& key);
  /// A member that must be an array of at least `shortest` items.
  const Json* List(const Json& object, std::string_view path, const DataKey& key, std::size_t shortest = 0);
  /// `value` at `path` must be an object.
  bool IsObject(const Json& value, std::string_view path);

  /// Each typed read below stores the value and returns true only when the member is there
  /// and good; an absent optional member leaves `out` as it was.
  bool Number(const Json& object, std::string_view path, const DataKey& key, float& out, const NumberLimits& limits);
  bool Integer(const Json& object, std::string_view path, const DataKey& key, int& out, const NumberLimits& limits);
  /// A string of at most `longest` characters (UTF-8 code points; 0: any length).
  bool Text(const Json& object, std::string_view path, const DataKey& key, std::string& out, std::size_t longest = 0);
  /// One of `names`, as its index in the list.
  bool Choice(const Json& object, std::string_view path, const DataKey& key,
              std::initializer_list<std::string_view> names, int& out);
  /// `out.size()` numbers; `limits` holds one entry for all of them or one for each. An array
  /// of `shortest` to `out.size()` numbers is taken (the rest of `out` stays). `meaning` says
  /// what they are ("x, y, z in m") in the error line.
  bool Numbers(const Json& object, std::string_view path, const DataKey& key, std::span<float> out,
               std::span<const NumberLimits> limits, std::string_view meaning = {}, std::size_t shortest = 0);
  /// The same for an array that is not a member (an item of a list).
  bool NumbersAt(const Json& value, std::string_view path, std::span<float> out, std::span<const NumberLimits> limits,
                 std::string_view meaning = {}, std::size_t shortest = 0);
  /// [x, y, z], each within `limits`.
  bool Vector(const Json& object, std::string_view path, const DataKey& key, core::Vector3& out,
              const NumberLimits& limits, std::string_view meaning = {});
  /// [r, g, b] or [r, g, b, a], each from 0 to 1; alpha 1 when left out.
  bool Colour(const Json& object, std::string_view path, const DataKey& key, Color& out);

 private:
  std::string tag_;
  std::string file_;
  std::string subject_;
  std::string error_;
};

}  // namespace platform
