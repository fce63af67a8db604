/*
 * Tests reading, writing and comparing replay outcomes. Most cases start from one sample output,
 * read by Replayed; RoundTripped sends an outcome through its expected file and back. The
 * parameterised test alters one thing in a copy of the sample and checks that exactly that change
 * is reported, or nothing when it lies within the tolerance. The last two tests cover sessions,
 * which carry no pose, and output that must be refused with a fitting message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GoldenOutcome.h"

namespace {

// A replay's output as the game prints it: the pose in hex floats, the result, the saved keys.
const std::string kReplayOutput =
    "{\"position\":[\"0x1.2p+1\",\"-0x1p-9\",\"0x1.8p+1\"],\"rotation\":[\"0x0p+0\",\"0x1.6a09e6p-1\",\"0x0p+0\","
    "\"0x1.6a09e6p-1\"]}\n"
    "{\"level\":2,\"completed\":true,\"hits\":0,\"seconds\":14.85,\"coins\":417}\n"
    "{\"coins\":417,\"maxunlockedLevels\":3,\"music\":0.20000000298023224}\n";

// A failed read is recorded but still returns the outcome, so the calling test goes on and may
// fail further.
GoldenOutcome Replayed() {
  std::string error;
  GoldenOutcome outcome = GoldenOutcome::FromReplayOutput(kReplayOutput, error);
  EXPECT_EQ(error, "");
  return outcome;
}

/// The expected file a renewal writes reads back to the outcome it came from.
GoldenOutcome RoundTripped(const GoldenOutcome& outcome) {
  std::string error;
  // Dumps to text and parses again, so the check also covers what printing does to the pose's
  // doubles, not just the in-memory JSON.
  const nlohmann::ordered_json written = nlohmann::ordered_json::parse(outcome.ToExpected().dump(2));
  GoldenOutcome back = GoldenOutcome::FromExpected(written, error);
  EXPECT_EQ(error, "");
  return back;
}

TEST(GoldenOutcome, ReadsTheHexPoseAndARenewedFileMatchesItsReplay) {
  const GoldenOutcome outcome = Replayed();
  // 0x1.2p+1 is 1.125 times 2, so 2.25; -0x1p-9 is -1/512; 0x1.8p+1 is 1.5 times 2, so 3.
  EXPECT_DOUBLE_EQ(outcome.position[0], 2.25);
  EXPECT_DOUBLE_EQ(outcome.position[1], -1.0 / 512);
  EXPECT_DOUBLE_EQ(outcome.position[2], 3.0);
  EXPECT_EQ(outcome.result["coins"], 417);
  EXPECT_EQ(outcome.store["maxunlockedLevels"], 3);
  EXPECT_TRUE(GoldenDifferences(RoundTripped(outcome), outcome, PoseTolerance{}).empty());
}

// One edit to a good outcome and the start of the single line it must cause. apply is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct Change {
  const char* what;
  void (*apply)(GoldenOutcome&);
  const char* differenceStart;  ///< nullptr: within the tolerance, no difference
};

class GoldenDifferencesTest : public ::testing::TestWithParam<Change> {};

TEST_P(GoldenDifferencesTest, FindsAChangedOutcomeAndOnlyThat) {
  const GoldenOutcome expected = Replayed();
  GoldenOutcome replayed = expected;
  GetParam().apply(replayed);
  const std::vector<std::string> differences = GoldenDifferences(expected, replayed, PoseTolerance{});
  if (!GetParam().differenceStart) {
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(differences.empty()) << differences.front();
    return;
  }
  // Stops the test unless there is exactly one difference, which also guards the index below.
  ASSERT_EQ(differences.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a "starts with" check.
  EXPECT_EQ(differences[0].rfind(GetParam().differenceStart, 0), 0u) << differences[0];
}

// A quarter turn about y is (0, 0.7071, 0, 0.7071); turning it further by a small angle a
// about y gives (0, sin(pi/4 + a/2), 0, cos(pi/4 + a/2)).
void TurnBy(GoldenOutcome& outcome, double degrees) {
  // A quaternion holds half the turn: for 1 degree this is 91 / 2 = 45.5 degrees in radians.
  // Components 0 and 2 stay at the sample's zeros.
  const double half = (90 + degrees) * 3.14159265358979323846 / 360;
  outcome.rotation[1] = std::sin(half);
  outcome.rotation[3] = std::cos(half);
}

// The pose cases sit on both sides of the default tolerance of 1 cm and 0.5 degrees: 0.5 cm and
// 0.25 degrees pass, 2 cm and 1 degree do not.
INSTANTIATE_TEST_SUITE_P(
    Changes, GoldenDifferencesTest,
    ::testing::Values(
        Change{"half a centimetre along x", [](GoldenOutcome& o) { o.position[0] += 0.005; }, nullptr},
        Change{"two centimetres along z", [](GoldenOutcome& o) { o.position[2] -= 0.02; }, "car position:"},
        Change{"a quarter degree", [](GoldenOutcome& o) { TurnBy(o, 0.25); }, nullptr},
        Change{"one degree", [](GoldenOutcome& o) { TurnBy(o, 1.0); }, "car rotation: 1.000 degrees"},
        Change{"the same turn as the negated quaternion",
               [](GoldenOutcome& o) {
                 // Flips all four signs, which describes the same orientation, so the angle must
                 // come out as zero.
                 for (double& c : o.rotation) c = -c;
               },
               nullptr},
        Change{"a float key's last bits", [](GoldenOutcome& o) { o.store["music"] = 0.2; }, nullptr},
        Change{"fewer coins saved", [](GoldenOutcome& o) { o.store["coins"] = 416; },
               "saved key \"coins\": expected 417"},
        Change{"a key lost", [](GoldenOutcome& o) { o.store.erase("maxunlockedLevels"); },
               "saved key \"maxunlockedLevels\""},
        Change{"a key added", [](GoldenOutcome& o) { o.store["carUnlocked1"] = 1; },
               "saved key \"carUnlocked1\": not expected"},
        Change{"the level no longer won", [](GoldenOutcome& o) { o.result["completed"] = false; }, "result:"},
        Change{"a pose that is not a number", [](GoldenOutcome& o) { o.position[1] = std::nan(""); }, "car position:"}),
    [](const ::testing::TestParamInfo<Change>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so other characters are
      // replaced: "one degree" becomes one_degree. Descriptions must stay distinct after this.
      for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// A session from the boot scene prints its result line and the keys; there is no one car to pose.
TEST(GoldenOutcome, ASessionReplayIsItsResultAndKeys) {
  std::string error;
  const GoldenOutcome session = GoldenOutcome::FromReplayOutput(
      "{\"session\":true,\"frames\":2400,\"scenes\":[\"boot\",\"menu\"],\"scene\":\"menu\",\"coins\":300}\n"
      "{\"coins\":300,\"CarPurchased1\":1}\n",
      error);
  ASSERT_EQ(error, "");
  EXPECT_FALSE(session.hasPose);
  EXPECT_FALSE(session.ToExpected().contains("pose"));
  const GoldenOutcome expected = RoundTripped(session);
  EXPECT_TRUE(GoldenDifferences(expected, session, PoseTolerance{}).empty());

  // Changes the result and one key together, to pin the order of the lines: the result first, then
  // the saved keys.
  GoldenOutcome changed = session;
  changed.store["CarPurchased1"] = 0;
  changed.result["scene"] = "play";
  EXPECT_EQ(
      GoldenDifferences(expected, changed, PoseTolerance{}),
      (std::vector<std::string>{"result: expected " + session.result.dump() + ", replayed " + changed.result.dump(),
                                "saved key \"CarPurchased1\": expected 1, replayed 0"}));
  // A session against a level also differs in result and keys, so this looks for the kind line
  // among the others.
  const std::vector<std::string> kinds = GoldenDifferences(expected, Replayed(), PoseTolerance{});
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "kind: expected a session replay, replayed a level"), kinds.end());
}

// Each case breaks one rule: the number of lines, the shape of the pose, its numbers or the JSON
// itself. The session cases show that one line is too few and three are too many.
TEST(GoldenOutcome, RefusesOutputThatIsNotAReplays) {
  const struct {
    const char* output;
    const char* errorStart;
  } cases[] = {
      {"", "the replay printed 0 lines"},
      {"{\"level\":2}\n{}\n{}\n", "replay output line 1 is not a car pose"},
      {"{\"position\":[\"0x1p+0\",\"oops\",\"0\"],\"rotation\":[0,0,0,1]}\n{}\n{}\n", "replay output line 1"},
      {"{\"position\":[0,0,0],\"rotation\":[0,0,0,1]}\n{}\n", "the replay printed 2 lines"},
      {"{\"position\":[0,0,0],\"rotation\":[0,0,0,1]}\nnot json\n{}\n", "replay output line 2 is not JSON"},
      {"{\"session\":true,\"frames\":9}\n", "the session replay printed 1 lines"},
      {"{\"session\":true,\"frames\":9}\n{}\n{}\n", "the session replay printed 3 lines"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, since the reader leaves error untouched on success and an old message
    // could hide a missing one.
    std::string error;
    (void)GoldenOutcome::FromReplayOutput(c.output, error);
    EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.output << " -> " << error;
  }
}

}  // namespace
