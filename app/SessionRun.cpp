/*
 * Drives a whole game engine from scripted input, frame by frame, and reports what happened. For
 * each frame, due presses are lifted, the step source fills a list, Fingers turns the steps into
 * queued input, and what was applied is recorded before the engine runs. Reach is asked of the
 * live UI, so a press that cannot land is refused and the session goes on. A replay is the same
 * loop fed from a recording, with its save written to the store first.
 */
#include "app/SessionRun.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/GameScenes.h"
#include "app/SessionRecordingFile.h"
#include "level/GameCatalogues.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/ads/AdNetwork.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"
#include "progression/ProgressKeys.h"

namespace {

using Type = platform::InputEvent::Type;

/// The middle of the widget a finger could press now, or why it could not.
std::optional<core::Vector2> Reachable(platform::Engine& engine, std::string_view name, std::string& why) {
  platform::GameObject* widget = engine.Find(name);
  if (!widget) {
    why = "not shown";
    return std::nullopt;
  }
  if (!WithinReach(engine, *widget)) {
    why = "not reachable";
    return std::nullopt;
  }
  return platform::UiFrameOf(*widget).rect.center();
}

/// The fingers on the glass: the recording's own touches and the runner's presses share them.
class Fingers {
 public:
  Fingers(platform::Engine& engine, platform::ScriptedInputSource& input) : engine_(engine), input_(input) {}

  /// Lifts the presses due before `frame`.
  void LiftBefore(long long frame) {
    // Runs ahead of the frame's own steps, so a finger lifted here can press again in the same
    // frame. erase returns the next entry, which is why the iterator moves on by hand only when a
    // lift is not due.
    for (auto lift = lifts_.begin(); lift != lifts_.end();) {
      if (lift->frame > frame) {
        ++lift;
        continue;
      }
      input_.TouchEnd(lift->finger, lift->at);
      down_[lift->finger] = false;
      lift = lifts_.erase(lift);
    }
  }

  void Queue(const platform::InputEvent& event) {
    input_.Push(event);
    // A raw touch marks its finger as taken so that Press passes over it; the finger indexes down_
    // and must be from 0 to 9.
    if (event.type == Type::TouchBegin) down_[event.finger] = true;
    if (event.type == Type::TouchEnd || event.type == Type::TouchCancel) down_[event.finger] = false;
    if (event.type == Type::FocusLost) {
      down_.fill(false);
      lifts_.clear();  // the system has taken every finger away already
    }
  }

  /// Empty when the finger went down on the widget's middle; else why not.
  std::string Press(const SessionStep& step) {
    std::string why;
    const std::optional<core::Vector2> at = Reachable(engine_, step.widget, why);
    if (!at) return why;
    const core::Vector2 middle = *at;
    const auto free = std::find(down_.begin(), down_.end(), false);
    if (free == down_.end()) return "no free finger";
    const int finger = static_cast<int>(free - down_.begin());
    input_.TouchBegin(finger, middle);
    *free = true;
    // A press at frame 10 lifts before frame 11, so one frame runs with the finger down; a hold of
    // 120 from frame 10 lifts before frame 130.
    const long long heldFor = step.kind == SessionStep::Kind::Hold ? step.holdFrames : 1;
    lifts_.push_back({step.frame + heldFor, finger, middle});
    return {};
  }

 private:
  struct Lift {
    long long frame;
    int finger;
    core::Vector2 at;
  };

  platform::Engine& engine_;
  platform::ScriptedInputSource& input_;
  std::array<bool, SessionRecording::kHighestFinger + 1> down_{};
  std::vector<Lift> lifts_;
};

const char* KindWord(SessionStep::Kind kind) { return kind == SessionStep::Kind::Hold ? "hold" : "press"; }

}  // namespace

SessionRunResult RunSession(SessionRunOptions options) {
  platform::EngineConfig config;
  config.scenes = GameScenes(GameCatalogues::Shared());
  config.store = options.store ? std::move(options.store) : std::make_unique<platform::MemoryKeyValueStore>();
  auto input = std::make_unique<platform::ScriptedInputSource>();
  input->SetTouchSupported(true);
  input->SetMousePresent(true);
  // Taken before the pointer moves into the config: the engine owns the source from then on, and
  // the move leaves the object itself where it is.
  platform::ScriptedInputSource& scripted = *input;
  config.inputSource = std::move(input);
  options.ads.seed = options.seed;
  config.ads = options.ads.MakeNetwork();
  config.randomSeed = options.seed;
  config.screen.Resize(options.width, options.height);
  platform::Engine engine(std::move(config));

  // Filled in before the file opens, because the file's constructor writes the header line from
  // this record.
  if (options.record) {
    options.record->seed = options.seed;
    options.record->ads = options.ads.mode;
    options.record->width = options.width;
    options.record->height = options.height;
  }
  std::optional<SessionRecordingFile> file;
  if (options.record && !options.recordFile.empty()) file.emplace(options.recordFile, *options.record);

  SessionRunResult result;
  Fingers fingers(engine, scripted);
  std::vector<SessionStep> steps;
  (void)engine.LoadSceneAsync(kBootScene);
  long long frame = 0;
  bool stop = false;
  std::vector<SessionStep> applied;
  while (frame < options.frames && !stop) {
    fingers.LiftBefore(frame);
    steps.clear();
    applied.clear();
    if (options.steps) options.steps->StepsBefore(frame, engine, steps);
    for (SessionStep& step : steps) {
      // Whatever frame the source gave, the step counts as this one: Press times its lift from it
      // and the recording stores it.
      step.frame = frame;
      if (step.kind == SessionStep::Kind::Event) {
        fingers.Queue(step.event);
      } else if (const std::string why = fingers.Press(step); !why.empty()) {
        result.refused.push_back("frame " + std::to_string(frame) + ": " + KindWord(step.kind) + " on " + step.widget +
                                 ": " + why);
        // A refused step stays out of the recording, so a replay does not try it again.
        continue;
      }
      applied.push_back(step);
    }
    if (options.record) options.record->steps.insert(options.record->steps.end(), applied.begin(), applied.end());
    // On disk before the frame runs: a crash in it leaves a recording that plays it.
    if (file) file->Append(applied, frame + 1);
    engine.RunFrame();
    const int scene = engine.activeScene().buildIndex();
    if (std::find(result.scenesVisited.begin(), result.scenesVisited.end(), scene) == result.scenesVisited.end()) {
      result.scenesVisited.push_back(scene);
    }
    // Every observer sees the frame even after one has asked to stop, and a stop once asked for is
    // kept.
    for (SessionObserver* observer : options.observers) {
      observer->AfterFrame(frame, engine);
      stop = stop || observer->WantsToStop();
    }
    ++frame;
  }
  engine.store().Flush();
  result.frames = frame;
  result.finalScene = engine.activeScene().buildIndex();
  result.savedKeys = engine.store().Entries();
  if (options.record) options.record->endFrame = frame;
  if (file) {
    // Adds no steps; it matters when no frame ran, since the file then holds the header alone and
    // this gives it an end line.
    file->Append({}, frame);
    result.recordError = file->error();
  }
  return result;
}

bool WithinReach(platform::Engine& engine, platform::GameObject& widget) {
  if (widget.IsDestroying() || !widget.activeInHierarchy()) return false;
  const platform::UiFrame frame = platform::UiFrameOf(widget);
  if (!frame.onCanvas || frame.rect.width <= 0 || frame.rect.height <= 0) return false;
  // A finger presses on the glass: a widget laid out past the screen's edge is out of reach.
  const core::Vector2 middle = frame.rect.center();
  const platform::Screen& screen = engine.screen();
  const platform::Rect glass{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  // The press target must be this very object: anything else found at the middle, even its own
  // child, puts it out of reach.
  return glass.Contains(middle) && engine.ui().PressTargetAt(middle) == &widget;
}

void WriteSave(const SessionRecording& recording, platform::KeyValueStore& store) {
  for (const auto& [key, value] : recording.save) {
    // The held type picks the setter: 5000 as an int goes through SetInt, 0.5 as a float through
    // SetFloat.
    if (const float* number = std::get_if<float>(&value)) {
      store.SetFloat(key, *number);
    } else {
      store.SetInt(key, std::get<std::int32_t>(value));
    }
  }
}

bool WithinReach(platform::Engine& engine, std::string_view widget) {
  std::string why;
  return Reachable(engine, widget, why).has_value();
}

// next_ only moves forward, so frames must be asked for in rising order and the steps must be
// sorted by frame. With steps at 3, 3 and 7, the call for 3 gives two and the call for 7 gives the
// last.
void RecordingSteps::StepsBefore(long long frame, platform::Engine&, std::vector<SessionStep>& out) {
  const std::vector<SessionStep>& steps = recording_.steps;
  while (next_ < steps.size() && steps[next_].frame < frame) ++next_;  // a run that began later
  for (; next_ < steps.size() && steps[next_].frame == frame; ++next_) out.push_back(steps[next_]);
}

SessionRunResult ReplaySession(const SessionRecording& recording, std::unique_ptr<platform::KeyValueStore> store,
                               AdsForRun ads, std::vector<SessionObserver*> observers) {
  if (!store) store = std::make_unique<platform::MemoryKeyValueStore>();
  // The save goes in before the engine exists, so the boot scene already finds it.
  WriteSave(recording, *store);
  RecordingSteps steps(recording);
  SessionRunOptions options;
  options.steps = &steps;
  options.store = std::move(store);
  options.ads = std::move(ads);
  // Overrides the caller's mode; the seed is replaced the same way inside RunSession.
  options.ads.mode = recording.ads;
  options.seed = recording.seed;
  options.width = recording.width;
  options.height = recording.height;
  options.frames = recording.endFrame;
  options.observers = std::move(observers);
  return RunSession(std::move(options));
}

std::string SceneName(int buildIndex) {
  switch (buildIndex) {
    case kBootScene:
      return "boot";
    case kMenuScene:
      return "menu";
    case kPlayScene:
      return "play";
    case kBallScene:
      return "ball";
    default:
      return std::to_string(buildIndex);
  }
}

std::string SessionResultJson(const SessionRunResult& result) {
  int coins = 0;
  for (const platform::StoreEntry& entry : result.savedKeys) {
    // Coins stay 0 when the key is missing or was saved as a float.
    if (entry.key == ProgressKeys::Coins.name && !entry.isFloat) coins = entry.intValue;
  }
  nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
  for (const int scene : result.scenesVisited) scenes.push_back(SceneName(scene));
  // ordered_json keeps the keys in this order, where plain json would sort them; refused is the
  // count, not the messages.
  const nlohmann::ordered_json line = {{"session", true},  {"frames", result.frames},
                                       {"scenes", scenes}, {"scene", SceneName(result.finalScene)},
                                       {"coins", coins},   {"refused", result.refused.size()}};
  return line.dump();
}
