/*
 * Runs the monkey, a seeded random player, for a few thousand frames and checks what its checks
 * report. Some tests go through RunMonkey, which also prints a report and writes a recording.
 * Others build a session by hand so that a Planter can change the game between frames, ahead of
 * the MonkeyChecks that should notice. Failed runs are then replayed from their recordings, with
 * checks built from the recorded seed and frame count, and must fail in the same way.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "app/MonkeyChecks.h"
#include "app/MonkeyRun.h"
#include "app/MonkeySteps.h"
#include "app/MonkeyTour.h"
#include "app/SessionRun.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

// Frames the monkey plays in each test here: enough for the faults planted from frame 700 and for
// the 1800-frame limit in the ball scene's message.
constexpr long long kShortRun = 3000;

// Options for a run that prints nothing, since there is no output stream. The recording's name
// comes from the seed alone, so seed 11 gives monkey-test-11.jsonl and two runs of one seed share
// that path.
MonkeyRunOptions Quiet(std::uint64_t seed, long long frames) {
  MonkeyRunOptions options;
  options.seed = seed;
  options.frames = frames;
  options.out = nullptr;
  options.recordFile = std::filesystem::temp_directory_path() / ("monkey-test-" + std::to_string(seed) + ".jsonl");
  return options;
}

// Compares two runs of seed 11 with each other, then with a run of seed 12. The first must pass,
// or the comparisons would be between runs cut short by a failure.
TEST(Monkey, ASeedPlaysTheSameRunEveryTimeAndAnotherSeedAnother) {
  const MonkeyRunResult first = RunMonkey(Quiet(11, kShortRun));
  const MonkeyRunResult again = RunMonkey(Quiet(11, kShortRun));
  const MonkeyRunResult other = RunMonkey(Quiet(12, kShortRun));
  ASSERT_TRUE(first.passed) << first.check << ": " << first.detail;
  // Two empty recordings would also be equal, so the run must have recorded a fair number of
  // steps.
  EXPECT_GT(first.recording.steps.size(), 100u);
  EXPECT_EQ(first.recording, again.recording);
  EXPECT_EQ(first.frames, again.frames);
  EXPECT_EQ(first.visits, again.visits);
  EXPECT_NE(first.recording.steps, other.recording.steps);
  // It presses only what a finger can reach, so the runner refuses none of it.
  EXPECT_EQ(first.refused, 0u);
  EXPECT_EQ(first.toursDone, 1);
}

/// Plants a fault in the game as a session runs: called after each frame with the engine.
class Planter final : public SessionObserver {
 public:
  explicit Planter(std::function<void(long long, platform::Engine&)> plant) : plant_(std::move(plant)) {}
  void AfterFrame(long long frame, platform::Engine& engine) override { plant_(frame, engine); }

 private:
  std::function<void(long long, platform::Engine&)> plant_;
};

// One row of the fault table: what is done to the game, and which check must report it, when and
// in what words.
struct Planted {
  const char* what;
  std::function<void(long long, platform::Engine&)> plant;
  const char* check;     ///< empty: every check holds
  long long frame;       ///< where it fails (-1: anywhere)
  const char* inDetail;  ///< a piece of the detail line
};

constexpr long long kPlantAt = 700;  // the menu is up by then

// Runs the action on the one frame that matches, so a plant called after every frame changes the
// game just once.
void At(long long frame, long long at, const std::function<void()>& then) {
  if (frame == at) then();
}

/// A menu where the mode selection lost its ball-test card: every other place is reached.
void HideTheBallTestCard(long long, platform::Engine& engine) {
  // Has no frame condition: it is tried after every frame, so a card that turns up later, or again
  // with a reloaded menu, is hidden too.
  if (platform::GameObject* card = engine.Find("BallTestMode")) card->SetActive(false);
}

// Plays a whole session in its constructor, so the results can be read as soon as it exists. The
// session is given pointers to the members, which are all constructed before the constructor's
// body starts.
struct MonkeyRunWithPlant {
  MonkeyRunWithPlant(std::uint64_t seed, long long frames,
                     const std::function<void(long long, platform::Engine&)>& plant)
      : steps(seed, frames), checks(seed, frames), planter(plant) {
    SessionRunOptions run;
    run.steps = &steps;
    // The planter comes before the checks, so a fault planted after frame 700 is already there
    // when the checks look at frame 700. The expected frames in the table rely on this order.
    run.observers = {&planter, &checks};
    run.ads = MonkeyRunOptions::FlakyAds();
    run.seed = seed;
    run.frames = MonkeySessionFrames(seed, frames);
    run.record = &recording;
    result = RunSession(std::move(run));
    // Set by hand because this run doesn't go through RunMonkey. A replay builds its MonkeyChecks
    // from this number.
    recording.monkeyFrames = frames;
  }
  MonkeySteps steps;
  MonkeyChecks checks;
  Planter planter;
  SessionRecording recording;
  SessionRunResult result;
};

TEST(Monkey, EachCheckCatchesItsPlantedFault) {
  const std::vector<Planted> cases{
      {"nothing planted", [](long long, platform::Engine&) {}, "", -1, ""},
      {"coins below zero",
       [](long long frame, platform::Engine& engine) {
         At(frame, kPlantAt, [&] { engine.store().SetInt("coins", -600); });
       },
       "coins", kPlantAt, "\"coins\" is -600"},
      {"an owned car unowned",
       [](long long frame, platform::Engine& engine) {
         At(frame, kPlantAt, [&] { engine.store().SetInt("CarPurchased2", 1); });
         // Ownership has to be seen before it can be lost: the car is owned from frame 700 and
         // taken away at 705, so the failure belongs to 705.
         At(frame, kPlantAt + 5, [&] { engine.store().SetInt("CarPurchased2", 0); });
       },
       "cars", kPlantAt + 5, "\"CarPurchased2\" was owned and is now 0"},
      {"the unlocked levels lowered",
       [](long long frame, platform::Engine& engine) {
         At(frame, kPlantAt, [&] { engine.store().SetInt("maxunlockedLevels", 9); });
         // The drop needs a higher value to compare with: 9 is stored at frame 700 and 8 at 701,
         // where the check must fail.
         At(frame, kPlantAt + 1, [&] { engine.store().SetInt("maxunlockedLevels", 8); });
       },
       "levels", kPlantAt + 1, "from 9 to 8"},
      {"an unexpected error line",
       [](long long frame, platform::Engine&) {
         At(frame, kPlantAt,
            [] { platform::Log::Error("Unexpected error: Rewarded load event fired with null ad and null error."); });
       },
       "errors", kPlantAt, "null ad and null error"},
      {"an expected error line",
       [](long long frame, platform::Engine&) {
         At(frame, kPlantAt,
            [] { platform::Log::Error("Banner view failed to load an ad with error : code 3: no fill"); });
       },
       "", -1, ""},
      {"the game quitting by itself",
       [](long long frame, platform::Engine& engine) { At(frame, kPlantAt, [&] { engine.RequestQuit(); }); },
       "reachable", kPlantAt, "the game asked to quit"},
      {"a scene the tour cannot reach", HideTheBallTestCard, "reachable", -1,
       "the ball scene not reached within 1800 frames"},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.what);
    MonkeyRunWithPlant run(5, kShortRun, c.plant);
    EXPECT_EQ(run.checks.check(), c.check) << run.checks.detail();
    // Rows with -1 leave the frame open, either because nothing fails or because the frame depends
    // on the tour.
    if (c.frame >= 0) {
      EXPECT_EQ(run.checks.failedAt(), c.frame);
    }
    EXPECT_NE(run.checks.detail().find(c.inDetail), std::string::npos) << run.checks.detail();
    if (!*c.check) {
      EXPECT_TRUE(run.checks.WantsToStop()) << "the last tour came home";
    }
  }
}

// A save damaged before the run: the monkey says so at once, and its recording starts from
// that save, so the replay fails the same way.
TEST(Monkey, AFailedRunSaysWhereAndWritesARecordingThatReplaysIt) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "monkey-test-damaged-save.jsonl";
  // Clears away a file left by an earlier run, so what is read back below was written by this one.
  std::filesystem::remove(file);
  MonkeyRunOptions options = Quiet(21, kShortRun);
  options.store = std::make_unique<platform::MemoryKeyValueStore>();
  options.store->SetInt("coins", -5);
  options.store->SetFloat("music", 0.75f);
  options.recordFile = file;
  std::FILE* out = std::tmpfile();
  options.out = out;
  const MonkeyRunResult result = RunMonkey(std::move(options));
  // The stream was just written to, and C requires repositioning before reading from it. This also
  // goes back to the start of the report.
  std::rewind(out);
  char said[512] = {};
  const std::size_t length = std::fread(said, 1, sizeof said - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(said, length),
            "parking: monkey seed 21 failed at frame 0: coins: \"coins\" is -5\n"
            "parking: the run is recorded in " +
                file.string() + "; replay it with: parking --replay " + file.string() + "\n");
  EXPECT_FALSE(result.passed);
  ASSERT_EQ(result.recordingWritten, file);

  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const SessionRecordingLoad load = ParseSessionRecording(text);
  ASSERT_TRUE(load.recording) << load.error;
  // Takes its type from the recording's own field, so the int and the float are compared as the
  // types the recording keeps. 0.75 is exact in binary, so passing through text need not change
  // it.
  const decltype(SessionRecording::save) save{{"coins", -5}, {"music", 0.75f}};
  EXPECT_EQ(load.recording->save, save) << "the replay must start from the save as it stood";
  MonkeyChecks checks(load.recording->seed, load.recording->monkeyFrames);
  (void)ReplaySession(*load.recording, {}, {}, {&checks});
  EXPECT_EQ(checks.check(), "coins");
  EXPECT_EQ(checks.failedAt(), 0);
  std::filesystem::remove(file);
}

// Here the fault lies in the game and not in the save, so the recording can't carry it and the
// replay has to plant it again.
TEST(Monkey, TheRecordingOfAFailedRunFailsTheSameCheckAtTheSameFrame) {
  MonkeyRunWithPlant run(8, kShortRun, HideTheBallTestCard);
  ASSERT_EQ(run.checks.check(), "reachable");
  // What a replay has: the recording alone (as written and read back), the same game fault.
  const SessionRecordingLoad load = ParseSessionRecording(run.recording.ToJsonLines());
  ASSERT_TRUE(load.recording) << load.error;
  MonkeyChecks checks(load.recording->seed, load.recording->monkeyFrames);
  Planter planter(HideTheBallTestCard);
  (void)ReplaySession(*load.recording, {}, {}, {&planter, &checks});
  EXPECT_EQ(checks.check(), run.checks.check());
  EXPECT_EQ(checks.failedAt(), run.checks.failedAt());
  EXPECT_EQ(checks.detail(), run.checks.detail());
}

}  // namespace
