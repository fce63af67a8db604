#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/MonkeyRandom.h"
#include "app/MonkeyTourPlan.h"
#include "app/SessionRun.h"
#include "core/Vector2.h"
#include "platform/input/Key.h"

namespace platform {
class GameObject;
}

/// A careless player for a whole session, made up from a seed: taps, long holds and drags
/// on the widgets shown (most of the time) and anywhere on the screen, now and then two
/// fingers at once, mouse clicks and the wheel, the keys the game reads, and the odd loss of
/// focus. At the frames its tour plan says, it lets go of everything and hands over to the
/// tour of every scene. It never presses the quit confirmation's YES: the game would end.
class MonkeySteps final : public SessionStepSource {
 public:
  MonkeySteps(std::uint64_t seed, long long frames);

  void StepsBefore(long long frame, platform::Engine& engine, std::vector<SessionStep>& out) override;

  /// The last tour came home: the run is over.
  bool finished() const { return tours_.finished(); }

 private:
  /// A finger, the mouse or a key held over several frames.
  struct Gesture {
    enum class Device { Finger, Mouse, Key };
    Device device = Device::Finger;
    int finger = 0;
    platform::Key key = platform::Key::None;
    core::Vector2 from, to;
    long long start = 0, end = 0;  ///< down before `start`, up before `end`
  };

  void Play(long long frame, platform::Engine& engine, std::vector<SessionStep>& out);
  void Move(long long frame, std::vector<SessionStep>& out);
  void Start(long long frame, platform::Engine& engine, std::vector<SessionStep>& out);
  void LetGo(long long frame, std::vector<SessionStep>& out);

  platform::GameObject* AnyWidget(platform::Engine& engine);
  /// A point on the screen a press may go to (never the quit confirmation's YES), or none.
  bool PointAnywhere(platform::Engine& engine, core::Vector2& at);
  bool PointOnWidget(platform::Engine& engine, core::Vector2& at);
  bool FreeFinger(int& finger) const;
  void Drag(long long frame, core::Vector2 from, core::Vector2 to, long long frames, int finger,
            std::vector<SessionStep>& out);

  MonkeyRandom random_;
  MonkeyTourPlan tours_;
  std::vector<Gesture> gestures_;
  std::vector<long long> pressLifts_;                // when the runner lifts each press or hold still down
  std::map<std::string, int, std::less<>> presses_;  // by widget name
  bool touring_ = false;
};
