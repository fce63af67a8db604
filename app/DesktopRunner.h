#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/AdsForRun.h"
#include "app/GameScenes.h"
#include "platform/KeyValueStore.h"
#include "platform/input/InputSource.h"

namespace platform {
class DeviceServices;
}

/// How the game runs in a window (or off screen, for screenshots and measurements).
struct DesktopRunOptions {
  std::optional<int> scene;   ///< build index to start in; default: the boot scene
  std::optional<int> level;   ///< when set, straight into the play scene on this level (wins over `scene`)
  std::optional<int> car;     ///< when set, the car to drive (written as the selected car)
  std::optional<int> camera;  ///< when set, the camera rig to play with (written as "currentCamera")
  std::optional<std::uint64_t> randomSeed;  ///< when set, the engine's random numbers start here
  long long frames = 0;                     ///< frames to run; 0 runs until the window closes
  std::filesystem::path screenshotFile;     ///< when set, a PNG of one frame is written here
  /// The frame (counted from 1) the screenshot shows; 0 takes the last frame of `frames`.
  long long screenshotFrame = 0;
  bool fpsReport = false;  ///< print one line of frame rate and memory figures at the end
  /// With `fpsReport`: also a line of the slowest frames after the first, each the wall time
  /// from the start of its work to its swap (the wait of the frame cap left out).
  static constexpr int kSlowestFramesReported = 5;
  /// When set, what the last frame submitted to GL is written here (see GlFrameDump).
  std::filesystem::path frameDumpFile;
  std::filesystem::path saveDir;  ///< save folder; empty: the player's own one
  /// When set, the game plays on this store instead (a scripted run's fresh in-memory save).
  std::unique_ptr<platform::KeyValueStore> store;
  /// Every frame advances the game by exactly 1/60 s, as off screen, whatever the wall clock
  /// says: a replay then takes the same physics steps as its recording.
  bool simulatedClock = false;
  bool offscreen = false;  ///< no window: draw off screen (sets SDL_VIDEODRIVER=offscreen)
  int width = 1280;        ///< window size (points)
  int height = 720;
  bool vsync = true;
  /// Frames per second the loop waits for at most (0: as fast as it can). None: the device's
  /// target frame rate, which the boot scene sets to 60 as on a phone, so the game leaves the
  /// processor alone between frames; with no target either, only vsync paces it.
  std::optional<int> frameRateCap;
  std::string applicationId = "com.quellstone.carparking";
  /// The player's keys, mouse and touches; none: they are read from SDL's queue.
  std::unique_ptr<platform::InputSource> inputSource;
  /// False: the game ignores the player's keys, mouse and touches (a drawn replay, which only
  /// its recording drives); the window still closes on its close button.
  bool playerInput = true;
  /// The ad network of the run. Nobody is simulated at the screen in the player's own game;
  /// any other run sets `simulatedViewer`.
  AdsForRun ads;
  /// When set, where the run stood once the ads were up (before its first scene): a run
  /// that starts past the boot scene brings them up as the boot scene does, first.
  std::shared_ptr<RunStart> runStart;
  /// Extra objects for every play scene (the autopilot of the demo).
  PlaySceneExtras playSceneExtras;
  /// Extra objects for every ball scene (its autopilot).
  SceneExtras ballSceneExtras;
  /// When set, called after every frame; returning false ends the run (a session that is over).
  std::function<bool(platform::Engine&)> afterFrame;
  /// When set, called once the loop has ended, while the engine still exists (to read the result).
  std::function<void(platform::Engine&)> atEnd;
};

/// The shortest a frame of the loop may last (seconds; 0: no wait): `frameRateCap` when
/// given, else the device's target frame rate.
double FramePeriodSeconds(std::optional<int> frameRateCap, const platform::DeviceServices& device);

/// Opens the window, draws the game with the GL renderer on the wall clock and returns
/// the process exit code (0 fine, 1 a screenshot could not be written, 3 no window or GL).
int RunWindowed(DesktopRunOptions options);
