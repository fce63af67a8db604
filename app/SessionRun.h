#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AdsForRun.h"
#include "app/SessionRecording.h"
#include "platform/KeyValueStore.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

/// Where a session's steps come from: a recording, or the monkey making them up.
class SessionStepSource {
 public:
  virtual ~SessionStepSource() = default;
  /// Appends the steps to queue before frame `frame` runs; the engine is as the frame before left it.
  virtual void StepsBefore(long long frame, platform::Engine& engine, std::vector<SessionStep>& out) = 0;
};

/// Watches a session after every frame (the monkey's checks).
class SessionObserver {
 public:
  virtual ~SessionObserver() = default;
  virtual void AfterFrame(long long frame, platform::Engine& engine) = 0;
  /// True ends the run after this frame (a check failed).
  virtual bool WantsToStop() const { return false; }
};

struct SessionRunOptions {
  SessionStepSource* steps = nullptr;
  std::vector<SessionObserver*> observers;
  std::unique_ptr<platform::KeyValueStore> store;  ///< empty: a fresh one in memory
  AdsForRun ads;                                   ///< a scripted run's (simulated viewer); its seed is `seed`
  std::uint64_t seed = 0x5eed5eedULL;
  int width = 1280, height = 720;
  long long frames = 600;
  SessionRecording* record = nullptr;  ///< when set, every step applied is written here, and the end frame
  /// With `record`: the recording is also written to this file as the session plays, its
  /// header taken from `record` (save keys and monkey frames set before the run).
  std::filesystem::path recordFile;
};

struct SessionRunResult {
  long long frames = 0;
  std::vector<int> scenesVisited;  ///< build indices in the order first seen
  int finalScene = 0;
  /// "frame F: press on SkipButton: not reachable" (a press a finger could not make)
  std::vector<std::string> refused;
  std::vector<platform::StoreEntry> savedKeys;
  std::string recordError;  ///< why `recordFile` could not be written; empty when it was
};

/// Writes a recording's starting save into `store`.
void WriteSave(const SessionRecording& recording, platform::KeyValueStore& store);

/// True when a finger at the widget's middle would press it now: it is shown, its middle is
/// on the screen and nothing above it covers that point.
bool WithinReach(platform::Engine& engine, platform::GameObject& widget);
/// The same for the widget of that name (false when there is none).
bool WithinReach(platform::Engine& engine, std::string_view widget);

/// The one loop that drives a session: boots the game, queues each frame's steps, runs the
/// frame, lets the observers look, and stops when they ask or the frames run out. A press or
/// hold takes the lowest finger that neither another press nor a raw touch holds down; raw
/// events go through as written, so a source that mixes both keeps its touches on fingers
/// of its own (the high ones).
SessionRunResult RunSession(SessionRunOptions options);

/// Plays a SessionRecording's steps at their frames.
class RecordingSteps final : public SessionStepSource {
 public:
  /// `recording` must outlive the run.
  explicit RecordingSteps(const SessionRecording& recording) : recording_(recording) {}
  void StepsBefore(long long frame, platform::Engine& engine, std::vector<SessionStep>& out) override;

 private:
  const SessionRecording& recording_;
  std::size_t next_ = 0;
};

/// A recording played as it was made: its save keys written to `store` (empty: a fresh one in
/// memory), its seed, ads mode and screen, to its end frame.
/// `ads` gives the consent file and the viewer; its mode and seed are the recording's.
/// `observers` watch the replay as they would the run (a monkey's checks).
SessionRunResult ReplaySession(const SessionRecording& recording, std::unique_ptr<platform::KeyValueStore> store = {},
                               AdsForRun ads = {}, std::vector<SessionObserver*> observers = {});

/// "boot", "menu", "play" or "ball" (a build index past those as its number).
std::string SceneName(int buildIndex);

/// {"session":true,"frames":N,"scenes":["boot","menu"],"scene":"menu","coins":C,"refused":0}
std::string SessionResultJson(const SessionRunResult& result);
