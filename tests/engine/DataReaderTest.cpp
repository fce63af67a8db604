// The one way data files are read: the text, the JSON, and a checker that keeps the first
// problem as one line naming the file and the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/data/DataReader.h"
#include "platform/data/JsonText.h"
#include "platform/data/NumberText.h"
#include "platform/data/TextFile.h"

namespace {

namespace fs = std::filesystem;
using platform::DataKey;
using platform::DataReader;
using platform::JsonText;
using platform::TextFile;

/// A folder of its own, removed afterwards.
struct DataFolder : ::testing::Test {
  // The process id keeps runs side by side apart. Tests within one process reuse the name in turn,
  // each removing the folder when done.
  fs::path folder = fs::temp_directory_path() / ("parking-data-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }
  fs::path Write(const std::string& name, const std::string& text) {
    // The unnamed stream is closed by the end of the statement, so the text can be read back at
    // once.
    std::ofstream(folder / name, std::ios::binary) << text;
    return folder / name;
  }
};

TEST_F(DataFolder, TextFileReadsWholeFilesUpToItsLimitAndSaysWhyNot) {
  const std::string big(200'000, 'x');  // several chunks
  const fs::path file = Write("big.txt", big);
  EXPECT_EQ(TextFile::Read(file).text, big);
  EXPECT_TRUE(TextFile::Read(file, big.size()).ok()) << "a file exactly at the limit is taken";

  struct Case {
    const char* label;
    TextFile read;
    TextFile::Failure failure;
    const char* words;
  };
  // The reads run while this list is built, so the loop below only compares results. /dev/zero has
  // no end and no useful size, so the reader must count what it takes and stop at the limit. A
  // folder fails at a later stage than an absent file: it can be opened but not read. The limit is
  // worded in bytes unless it is a round size: 199999 stays as it is, while 1 << 20 becomes 1 MiB.
  const std::vector<Case> cases = {
      {"one byte past the limit", TextFile::Read(file, big.size() - 1), TextFile::Failure::TooLarge,
       "is larger than 199999 bytes"},
      {"a file that never ends", TextFile::Read("/dev/zero", 1u << 20), TextFile::Failure::TooLarge,
       "is larger than 1 MiB"},
      {"no such file", TextFile::Read(folder / "nowhere.json"), TextFile::Failure::CannotOpen,
       "cannot be opened (No such file or directory)"},
      {"a folder", TextFile::Read(folder), TextFile::Failure::CannotRead, "cannot be read to the end (Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(c.read.ok());
    EXPECT_EQ(c.read.failure, c.failure);
    EXPECT_EQ(c.read.Words(), c.words);
    EXPECT_TRUE(c.read.text.empty()) << "nothing half read is handed on";
  }
}

TEST(JsonText, SaysWhereTheTextStopsBeingJsonInPlainWords) {
  struct Case {
    const char* text;
    const char* error;  ///< the start of the error
  };
  const std::vector<Case> cases = {
      {R"({"cars": [ {"name": )", "not valid JSON at byte 21 (line 1, column 21): syntax error while parsing value"},
      {"{\n  \"a\": 1,\n  }", "not valid JSON at byte 15 (line 3, column 3): syntax error while parsing object key"},
      {"", "not valid JSON at byte 1 (line 1, column 1): syntax error while parsing value"},
      {"[1e999]", "not valid JSON: number overflow parsing '1e999'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const JsonText parsed = JsonText::Parse(c.text);
    EXPECT_FALSE(parsed.value);
    // Only the start is compared, since the rest is the JSON library's own wording.
    EXPECT_TRUE(parsed.error.starts_with(c.error)) << parsed.error;
    EXPECT_EQ(parsed.error.find("json.exception"), std::string::npos) << "the library's tag is not for players";
  }
  const JsonText good = JsonText::Parse(R"({"a": [1, 2]})");
  // ASSERT, because the next line dereferences the value.
  ASSERT_TRUE(good.value) << good.error;
  EXPECT_EQ((*good.value)["a"][1], 2);
  EXPECT_TRUE(good.error.empty());
}

TEST(NumberText, IsTheShortestTextThatReadsBackTheSame) {
  // 0.1 must not show its binary rounding error, and a million is written out in digits while
  // 1e300 keeps its exponent. The reader's range errors print numbers in this form too, as the
  // 3.4e+38 in a later test shows.
  const std::vector<std::pair<double, const char*>> cases = {
      {-5, "-5"},        {0.25, "0.25"}, {3.4e38, "3.4e+38"}, {1e6, "1000000"},
      {1e300, "1e+300"}, {0.1, "0.1"},   {-0.05, "-0.05"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(platform::NumberText(value), text);
}

/// A reader over `text`, which must parse.
struct Checked {
  // The tag and the file name open each error this reader reports. Parse's result is dereferenced
  // unchecked, so text that is not JSON must not be passed in.
  explicit Checked(const std::string& text, const char* file = "cars.json") : reader("[Cars]", file) {
    root = *reader.Parse(text);
  }
  DataReader reader;
  nlohmann::json root;
};

TEST(DataReader, TheFirstProblemIsKeptWithFileSubjectAndDottedPath) {
  Checked c(R"({"cars": [{}, {}, {}, {"wheels": {"radius": 3.4e38, "mass": "heavy"}}]})");
  DataReader& r = c.reader;
  const auto& wheels = c.root["cars"][3]["wheels"];
  // Free text placed between the file name and the field in later errors; it is not worked out
  // from the array index.
  r.SetSubject("car 3 \"Van\"");
  float radius = 0.3f;
  float mass = 20;
  // The second argument is the path of the enclosing object, joined to the key with a dot to give
  // wheels.radius. An empty path, as in the tests below, leaves the bare key.
  EXPECT_FALSE(r.Number(wheels, "wheels", "radius", radius, platform::Between(0.05, 2, "m")));
  // "heavy" is wrong as well, but the radius has already failed, so this call returns false and
  // the stored error stays as it was.
  EXPECT_FALSE(r.Number(wheels, "wheels", "mass", mass, platform::Between(1, 1000, "kg")));
  r.Fail("body", "is not looked at");
  EXPECT_EQ(r.error(), "[Cars] cars.json: car 3 \"Van\": wheels.radius must be between 0.05 and 2 m (got 3.4e+38)");
  EXPECT_FLOAT_EQ(radius, 0.3f) << "a refused number leaves the default";
  EXPECT_FLOAT_EQ(mass, 20) << "after the first problem nothing more is read";
}

TEST(DataReader, EachKindOfValueIsCheckedWithItsOwnWords) {
  // One object holds a fault for each case. Every case reads a single field or checks the keys, so
  // the other faults do not get in its way.
  const std::string file = R"({"_note": "skipped", "size": [1, 2], "mass": "heavy", "tint": [0.5, 0.5, 0.5],
    "bad": [0.5, 2, 0], "price": 12.5, "kind": "tree", "list": 4, "spot": [], "knwon": 1})";
  struct Case {
    const char* label;
    std::function<void(DataReader&, const nlohmann::json&)> read;
    const char* error;  ///< after "[Cars] cars.json: "
  };
  // Targets for the lambdas below, which capture them by reference. Most of the cases are about
  // the error text, so the values are not looked at.
  float numbers[3] = {};
  float number = 0;
  int whole = 0;
  core::Vector3 vector;
  platform::Color colour;
  const std::vector<Case> cases = {
      {"a missing number says what it should be",
       [&](DataReader& r, const auto& o) { r.Number(o, "", "length", number, platform::Between(0, 5, "m")); },
       "length is missing: a number"},
      {"or what the caller says it should be",
       [&](DataReader& r, const auto& o) {
         // A key can carry its own words for an absent value; they replace the usual "a number"
         // after "is missing:".
         r.Vector(o, "", {"spawn", true, "the car needs [x, y, z] (m)"}, vector, platform::Between(0, 5, "m"));
       },
       "spawn is missing: the car needs [x, y, z] (m)"},
      {"a number of the wrong type",
       [&](DataReader& r, const auto& o) { r.Number(o, "", "mass", number, platform::Between(0, 5, "kg")); },
       "mass must be a number (got a string)"},
      {"an array one short",
       [&](DataReader& r, const auto& o) {
         // The last argument is a hint added after the error, telling the writer of the file what
         // the three numbers mean.
         r.Vector(o, "", "size", vector, platform::AboveUpTo(0, 5, "m"), "width, height, length in m");
       },
       "size must be an array of 3 numbers (got 2): width, height, length in m"},
      {"a colour channel out of range", [&](DataReader& r, const auto& o) { r.Colour(o, "", "bad", colour); },
       "bad[1] must be between 0 and 1 (got 2)"},
      {"a whole number that is not",
       [&](DataReader& r, const auto& o) { r.Integer(o, "", "price", whole, platform::Between(0, 100, "coins")); },
       "price must be a whole number (got 12.5)"},
      {"a name not in the list",
       [&](DataReader& r, const auto& o) {
         int kind = 0;
         r.Choice(o, "", "kind", {"cone", "wall"}, kind);
       },
       "kind must be one of \"cone\", \"wall\" (got \"tree\")"},
      {"a list that is not", [&](DataReader& r, const auto& o) { r.List(o, "", "list"); },
       "list must be a list (got 4)"},
      {"a list too short", [&](DataReader& r, const auto& o) { r.List(o, "", "spot", 1); },
       "spot must be a list of at least 1 (got 0)"},
      {"a misspelt key; notes are skipped",
       [&](DataReader& r, const auto& o) {
         // "_note" is not in this list either, yet the error names "knwon": keys with a leading
         // underscore are passed over.
         r.KnownKeys(o, "", {"size", "mass", "tint", "bad", "price", "kind", "list", "spot", "known"});
       },
       "knwon is not a known field (known here: size, mass, tint, bad, price, kind, list, spot, known); fix the "
       "spelling or remove it"},
      {"numbers of one item each within their own limits",
       [&](DataReader& r, const auto& o) {
         // Limits are matched by index: 1 fits 0 to 5, but 2 is outside 0 to 1, so the error names
         // size[1] and the second unit.
         const platform::NumberLimits limits[] = {platform::Between(0, 5), platform::Between(0, 1, "m")};
         r.Numbers(o, "", "size", std::span<float>(numbers, 2), limits);
       },
       "size[1] must be between 0 and 1 m (got 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new reader for each case, because a reader keeps its first error and would report it again
    // for the next.
    Checked checked(file);
    c.read(checked.reader, checked.root);
    EXPECT_EQ(checked.reader.error(), std::string("[Cars] cars.json: ") + c.error);
  }
}

TEST(DataReader, GoodAndAbsentOptionalValuesAreTakenWithoutAWord) {
  Checked c(R"({"tint": [0.5, 0.25, 0], "size": [1, 2, 3], "price": 7, "kind": "wall"})");
  DataReader& r = c.reader;
  // Alpha starts at 0, so the opaque result below shows that the reader filled it in and did not
  // just leave it.
  platform::Color tint{0, 0, 0, 0};
  core::Vector3 size;
  core::Vector3 offset{1, 1, 1};
  int price = 0;
  // -1 is no valid index, so a Choice that wrote nothing would be noticed.
  int kind = -1;
  EXPECT_TRUE(r.Colour(c.root, "", "tint", tint));
  EXPECT_TRUE(r.Vector(c.root, "", "size", size, platform::Between(0, 5, "m")));
  // False here means that no value was taken, not that something went wrong; failed() below stays
  // false. Callers need both to tell an absent optional value from a bad one.
  EXPECT_FALSE(r.Vector(c.root, "", DataKey::Optional("offset"), offset, platform::Between(0, 5, "m")));
  EXPECT_TRUE(r.Integer(c.root, "", "price", price, platform::Between(0, 10)));
  EXPECT_TRUE(r.Choice(c.root, "", "kind", {"cone", "wall"}, kind));
  EXPECT_FALSE(r.failed()) << r.error();
  EXPECT_EQ(tint, (platform::Color{0.5f, 0.25f, 0, 1})) << "alpha left out is opaque";
  EXPECT_EQ(size, (core::Vector3{1, 2, 3}));
  EXPECT_EQ(offset, (core::Vector3{1, 1, 1})) << "an absent optional value keeps its default";
  EXPECT_EQ(price, 7);
  // Choice gives the position in the list it was passed, and "wall" is second. Reordering such a
  // list changes the numbers callers receive.
  EXPECT_EQ(kind, 1);
}

}  // namespace
