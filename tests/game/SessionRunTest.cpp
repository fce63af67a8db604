/*
 * Plays whole sessions through RunSession and judges them by what observers saw, which steps were
 * refused and what was saved. Steps come either from a fixed recording or from
 * PressesWhenReachable, which watches the screen and chooses its own moments. Before each frame
 * the source may add steps, and after it the observers look at the engine. The last test records
 * such a player, passes the recording through its text form and replays it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "app/PlaySession.h"
#include "app/SessionRun.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "shell/MainMenuManager.h"

namespace {

/// A player who presses each widget of a list once a finger could reach it, after a pause
/// of `waitFrames` (the screen's fade), holding it for `holdFrames` (0: a press).
struct Plan {
  std::string widget;
  int holdFrames = 0;
  int waitFrames = 10;
};

class PressesWhenReachable final : public SessionStepSource {
 public:
  explicit PressesWhenReachable(std::vector<Plan> plan) : plan_(std::move(plan)) {}

  // Works through the plan one widget at a time. With the default wait, a widget first reachable
  // at frame 100 is pressed at 110; a press counts as one frame, so the next look is at 112. A
  // hold of 90 frames made at 200 blocks until 291.
  void StepsBefore(long long frame, platform::Engine& engine, std::vector<SessionStep>& out) override {
    if (next_ >= plan_.size() || frame < busyUntil_) return;
    const Plan& plan = plan_[next_];
    if (!WithinReach(engine, plan.widget)) {
      // Losing the widget starts the wait over, so it must stay reachable for all of waitFrames.
      seenAt_ = -1;
      return;
    }
    if (seenAt_ < 0) seenAt_ = frame;
    if (frame - seenAt_ < plan.waitFrames) return;
    SessionStep step;
    step.kind = plan.holdFrames > 0 ? SessionStep::Kind::Hold : SessionStep::Kind::Press;
    step.widget = plan.widget;
    step.holdFrames = plan.holdFrames;
    out.push_back(step);
    pressedAt_.push_back(frame);
    // One frame beyond the hold, so that the release is over before the next step is considered.
    busyUntil_ = frame + std::max(plan.holdFrames, 1) + 1;
    seenAt_ = -1;
    ++next_;
  }

  bool done() const { return next_ == plan_.size(); }
  const std::vector<long long>& pressedAt() const { return pressedAt_; }

 private:
  std::vector<Plan> plan_;
  std::size_t next_ = 0;
  long long busyUntil_ = 0;
  long long seenAt_ = -1;
  std::vector<long long> pressedAt_;
};

/// Where the car stood after each frame of play (empty outside the play scene).
class CarTrack final : public SessionObserver {
 public:
  void AfterFrame(long long, platform::Engine& engine) override {
    GameManager* level = GameManager::instance.get();
    platform::GameObject* car = level && engine.activeScene().buildIndex() == kPlayScene ? level->Player() : nullptr;
    // Adds an entry even when there is no car, so that an index into positions can serve as a
    // frame number.
    positions.push_back(car ? std::optional(car->transform().position()) : std::nullopt);
  }
  std::vector<std::optional<core::Vector3>> positions;
};

/// Which of the menu's screens have shown at any time.
class MenuShows final : public SessionObserver {
 public:
  void AfterFrame(long long, platform::Engine& engine) override {
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (!menu) return;
    // The flags stay set once raised, so a screen that opened and closed again still counts.
    garage = garage || menu->garageCanvas->activeInHierarchy();
    modes = modes || menu->modeSelectionCanvas->activeInHierarchy();
    settings = settings || WithinReach(engine, "SettingsClose");
  }
  bool garage = false;
  bool modes = false;
  bool settings = false;
};

// The way from the menu into the play scene; these four steps take indexes 0 to 3 of pressedAt().
const std::vector<Plan> kToLevelOne = {{"PlayButton"}, {"GarageNext"}, {"CareerMode"}, {"LevelButton01"}};

TEST(SessionRun, APressOnAHiddenOrCoveredWidgetIsRefusedAndNotMade) {
  SessionRecording recording;
  const auto press = [&recording](long long frame, const char* widget) {
    SessionStep step;
    step.frame = frame;
    step.kind = SessionStep::Kind::Press;
    step.widget = widget;
    recording.steps.push_back(step);
  };
  press(5, "PlayButton");    // the boot screen: the menu is not built yet
  press(600, "CareerMode");  // the menu: the mode selection is not shown
  press(620, "SettingsButton");
  press(700, "PlayButton");  // under the settings window
  recording.endFrame = 760;
  RecordingSteps steps(recording);
  MenuShows shows;
  SessionRunOptions options;
  // The options take plain pointers, so the source and the observers must outlive the call to
  // RunSession.
  options.steps = &steps;
  options.observers = {&shows};
  options.frames = recording.endFrame;
  const SessionRunResult result = RunSession(std::move(options));
  // A widget that is hidden or not built yet is "not shown", while one under another window is
  // "not reachable". The press at 620 is missing from the list because it went through.
  EXPECT_EQ(result.refused, (std::vector<std::string>{"frame 5: press on PlayButton: not shown",
                                                      "frame 600: press on CareerMode: not shown",
                                                      "frame 700: press on PlayButton: not reachable"}));
  EXPECT_EQ(result.scenesVisited, (std::vector<int>{kBootScene, kMenuScene}));
  EXPECT_TRUE(shows.settings) << "the settings button was not pressed";
  EXPECT_FALSE(shows.garage) << "the covered PLAY went through";
  EXPECT_FALSE(shows.modes) << "the hidden mode button went through";
}

TEST(SessionRun, AHeldPedalStaysDownForItsFrames) {
  std::vector<Plan> plan = kToLevelOne;
  plan.push_back({"GasPedal", 0, 60});
  // The wait of 120 frames keeps the hold clear of the 60 frames over which the tap's travel is
  // measured.
  plan.push_back({"GasPedal", 90, 120});
  PressesWhenReachable player(plan);
  CarTrack track;
  SessionRunOptions options;
  options.steps = &player;
  options.observers = {&track};
  options.frames = 3000;
  const SessionRunResult result = RunSession(std::move(options));
  ASSERT_TRUE(player.done()) << "stopped at the plan's step " << player.pressedAt().size();
  EXPECT_TRUE(result.refused.empty());
  const auto travel = [&track](long long from, long long frames) {
    // Stops at the last recorded frame, so a late press cannot index past the end.
    const long long to = std::min<long long>(from + frames, static_cast<long long>(track.positions.size()) - 1);
    return (*track.positions[to] - *track.positions[from]).magnitude();
  };
  const long long tap = player.pressedAt()[4];
  const long long hold = player.pressedAt()[5];
  // Both entries must hold a position before travel dereferences them.
  ASSERT_TRUE(track.positions[tap] && track.positions[hold]);
  // A tap barely stirs the car; held for 1.5 s it drives off.
  EXPECT_LT(travel(tap, 60), 0.2f);
  EXPECT_GT(travel(hold, 90), 2.0f);
}

TEST(SessionRun, AReplayOfARecordedSessionSavesTheSameKeys) {
  std::vector<Plan> plan = kToLevelOne;
  plan.push_back({"GasPedal", 40, 30});
  plan.push_back({"GearButton", 0, 5});
  plan.push_back({"ReverseGasPedal", 60, 5});
  plan.push_back({"BrakePedal", 20, 0});
  PressesWhenReachable player(plan);
  SessionRecording recorded;
  SessionRunOptions options;
  options.steps = &player;
  options.frames = 2400;
  options.seed = 77;
  options.record = &recorded;
  const SessionRunResult played = RunSession(std::move(options));
  ASSERT_TRUE(player.done());
  ASSERT_EQ(recorded.steps.size(), plan.size());
  EXPECT_EQ(recorded.endFrame, 2400);
  EXPECT_EQ(recorded.seed, 77u);
  // Goes through the text form, so the replay gets only what a file would keep.
  const SessionRecordingLoad load = ParseSessionRecording(recorded.ToJsonLines());
  ASSERT_TRUE(load.recording) << load.error;
  // A second replay in the same process shows whether the first left state behind that changes the
  // outcome.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const SessionRunResult again = ReplaySession(*load.recording);
    EXPECT_EQ(StoreJson(again.savedKeys), StoreJson(played.savedKeys));
    EXPECT_EQ(again.scenesVisited, (std::vector<int>{kBootScene, kMenuScene, kPlayScene}));
    EXPECT_TRUE(again.refused.empty());
  }
}

}  // namespace
