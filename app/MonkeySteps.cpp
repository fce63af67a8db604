/*
 * Makes up a player's input frame by frame from seeded random numbers and hands it out as session
 * steps. StepsBefore asks the tour plan first; while a tour runs nothing new is made up, otherwise
 * Play carries on what is held and now and then starts something. A finger, mouse button or key
 * that goes down becomes an entry in gestures_, from which Move sends the later events until it
 * lifts. Presses and holds of a named widget are left to the runner to lift, and pressLifts_ just
 * keeps count of them. The frames passed in must rise one by one for drags to run smoothly and
 * lift on time.
 */
#include "app/MonkeySteps.h"

#include <algorithm>
#include <array>

#include "app/MonkeyWidgets.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"

using platform::InputEvent;
using platform::Key;
using Type = platform::InputEvent::Type;

namespace {

constexpr std::uint64_t kPlayStream = 0x3031'6b65'796e'6f6dULL;  // apart from the tour plan's numbers
/// The monkey's fingers; the runner's presses take the lowest free ones, well below.
constexpr int kFirstFinger = 6;
constexpr int kLastFinger = 9;
// Fingers, mouse and keys count together, and the limit is tested before a gesture starts. With
// two held, a two-finger gesture can still make four, which is just what fingers 6 to 9 can carry.
constexpr std::size_t kMostHeld = 3;
/// Presses and holds down at once: the runner puts them on fingers 0 to 5, so the monkey's
/// own fingers stay its own, with one left for a tour's press.
constexpr std::size_t kMostPresses = 5;
constexpr int kNewGesturePerMille = 200;  // a new thing done every five frames or so
constexpr int kWidgetDraws = 3;

enum class Action {
  PressWidget,
  HoldWidget,
  DragWidget,
  TapAnywhere,
  DragAnywhere,
  TwoFingers,
  MouseClick,
  Wheel,
  KeyPress,
  FocusLoss
};

struct Weighted {
  Action action;
  int weight;  // in a thousand
};

// Mostly the widgets, so the monkey gets everywhere a player can.
constexpr std::array<Weighted, 10> kActions{{{Action::PressWidget, 330},
                                             {Action::HoldWidget, 100},
                                             {Action::DragWidget, 90},
                                             {Action::TapAnywhere, 80},
                                             {Action::DragAnywhere, 70},
                                             {Action::TwoFingers, 40},
                                             {Action::MouseClick, 70},
                                             {Action::Wheel, 30},
                                             {Action::KeyPress, 182},
                                             {Action::FocusLoss, 8}}};

// The keys the game reads, the driving ones twice as often.
constexpr std::array<Key, 24> kKeys{Key::W,          Key::A,          Key::S,       Key::D,         Key::W,
                                    Key::A,          Key::S,          Key::D,       Key::UpArrow,   Key::DownArrow,
                                    Key::LeftArrow,  Key::RightArrow, Key::UpArrow, Key::DownArrow, Key::LeftArrow,
                                    Key::RightArrow, Key::Space,      Key::Escape,  Key::R,         Key::C,
                                    Key::V,          Key::B,          Key::I,       Key::F12};

// Walks the table taking off weights until the roll fits. A roll of 450 is past PressWidget (120
// left) and HoldWidget (20 left), and 20 is below 90, so it means DragWidget.
Action PickAction(MonkeyRandom& random) {
  int roll = static_cast<int>(random.Below(1000));
  for (const Weighted& entry : kActions) {
    if (roll < entry.weight) return entry.action;
    roll -= entry.weight;
  }
  // The weights add up to 1000, so a roll from 0 to 999 ends inside the loop; a table changed to
  // add up to less would land here.
  return Action::PressWidget;
}

// A straight line in time: from x 0 to 90 over frames 100 to 130, frame 110 gives 30. Equal start
// and end give `to` and avoid a division by zero. The result is not clamped, so `at` should lie
// between start and end.
core::Vector2 Between(core::Vector2 from, core::Vector2 to, long long at, long long start, long long end) {
  const float t = end > start ? static_cast<float>(at - start) / static_cast<float>(end - start) : 1.0f;
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

}  // namespace

// The tour plan gets the plain seed, as MonkeyChecks is given it, so both follow the same tours;
// the presses draw from a stream of their own and cannot shift them.
MonkeySteps::MonkeySteps(std::uint64_t seed, long long frames) : random_(seed ^ kPlayStream), tours_(seed, frames) {}

void MonkeySteps::StepsBefore(long long frame, platform::Engine& engine, std::vector<SessionStep>& out) {
  if (tours_.finished()) return;
  // Kept apart from `out` because the lifts of LetGo, known to be needed only after this call,
  // must come before the tour's own steps.
  std::vector<SessionStep> tour;
  const bool touring = tours_.StepsBefore(frame, engine, tour);
  if (touring && !touring_) LetGo(frame, out);  // the tour starts with nothing held
  touring_ = touring;
  out.insert(out.end(), tour.begin(), tour.end());
  if (!touring) Play(frame, engine, out);
}

void MonkeySteps::Play(long long frame, platform::Engine& engine, std::vector<SessionStep>& out) {
  // Moving comes before starting: a gesture that ends now frees its finger or key for a new one in
  // the same frame, and a new one gets no move in the frame it goes down.
  Move(frame, out);
  if (gestures_.size() < kMostHeld && random_.Chance(kNewGesturePerMille)) Start(frame, engine, out);
}

void MonkeySteps::Move(long long frame, std::vector<SessionStep>& out) {
  for (auto gesture = gestures_.begin(); gesture != gestures_.end();) {
    // A gesture begun at frame 100 with a length of 1 lifts at 101. In between, fingers and the
    // mouse send a move per frame, while a key sends nothing until it comes up.
    const bool lifts = frame >= gesture->end;
    const core::Vector2 at = Between(gesture->from, gesture->to, frame, gesture->start, gesture->end);
    switch (gesture->device) {
      case Gesture::Device::Finger:
        out.push_back(SessionStep::Event(
            frame, InputEvent::Touch(lifts ? Type::TouchEnd : Type::TouchMove, gesture->finger, at)));
        break;
      case Gesture::Device::Mouse:
        out.push_back(SessionStep::Event(frame, lifts ? InputEvent::PointerUp(at) : InputEvent::PointerMove(at)));
        break;
      case Gesture::Device::Key:
        if (lifts) out.push_back(SessionStep::Event(frame, InputEvent::KeyEvent(Type::KeyUp, gesture->key)));
        break;
    }
    gesture = lifts ? gestures_.erase(gesture) : gesture + 1;
  }
}

void MonkeySteps::LetGo(long long frame, std::vector<SessionStep>& out) {
  // Ending now also completes the path: a drag planned for frames 100 to 190 and let go at 130
  // lifts at its `to` point, not a third of the way along.
  for (Gesture& gesture : gestures_) gesture.end = frame;
  Move(frame, out);
}

bool MonkeySteps::FreeFinger(int& finger) const {
  for (int candidate = kFirstFinger; candidate <= kLastFinger; ++candidate) {
    const bool taken = std::any_of(gestures_.begin(), gestures_.end(), [candidate](const Gesture& gesture) {
      return gesture.device == Gesture::Device::Finger && gesture.finger == candidate;
    });
    // The lowest free finger wins; when none is free, `finger` is left as it was.
    if (!taken) {
      finger = candidate;
      return true;
    }
  }
  return false;
}

platform::GameObject* MonkeySteps::AnyWidget(platform::Engine& engine) {
  const std::vector<platform::GameObject*> widgets = monkey_widgets::AllReachable(engine);
  if (widgets.empty()) return nullptr;
  // Curious: of a few drawn at random, the one pressed least so far, so a screen seen
  // rarely (a panel, the grid's far pages) gets its buttons tried.
  platform::GameObject* pick = nullptr;
  int fewest = 0;
  for (int draw = 0; draw < kWidgetDraws; ++draw) {
    platform::GameObject* widget = widgets[random_.Below(widgets.size())];
    // Counts go by name, so widgets sharing a name share a count, and one not seen before starts
    // at 0. On a tie the earlier draw stays: counts of 5, 2 and 2 pick the second.
    const int presses = presses_[widget->name()];
    if (!pick || presses < fewest) {
      pick = widget;
      fewest = presses;
    }
  }
  ++presses_[pick->name()];
  return pick;
}

bool MonkeySteps::PointAnywhere(platform::Engine& engine, core::Vector2& at) {
  const platform::Screen& screen = engine.screen();
  // The point is set even when the answer is false, which the ends of drags rely on. The braces
  // fix the order of the draws, x before y, so a seed gives the same point everywhere.
  at = {random_.Fraction() * static_cast<float>(screen.width), random_.Fraction() * static_cast<float>(screen.height)};
  return !monkey_widgets::WouldQuit(engine.ui().PressTargetAt(at));
}

bool MonkeySteps::PointOnWidget(platform::Engine& engine, core::Vector2& at) {
  platform::GameObject* widget = AnyWidget(engine);
  if (!widget) return PointAnywhere(engine, at);
  const platform::Rect rect = platform::UiFrameOf(*widget).rect;
  at = {rect.x + random_.Fraction() * rect.width, rect.y + random_.Fraction() * rect.height};
  // Asks what a press at this point would hit rather than looking at the chosen widget, since
  // another one may lie on top of it there.
  return !monkey_widgets::WouldQuit(engine.ui().PressTargetAt(at));
}

// Sends the touch down at once and leaves moves and lift to Move. `frames` must be at least 1, or
// the finger would still lift a frame later; a tap is a drag whose two ends are the same.
void MonkeySteps::Drag(long long frame, core::Vector2 from, core::Vector2 to, long long frames, int finger,
                       std::vector<SessionStep>& out) {
  out.push_back(SessionStep::Event(frame, InputEvent::Touch(Type::TouchBegin, finger, from)));
  Gesture gesture;
  gesture.finger = finger;
  gesture.from = from;
  gesture.to = to;
  gesture.start = frame;
  gesture.end = frame + frames;
  gestures_.push_back(gesture);
}

// An action that finds no free finger, widget or allowed point is dropped, not drawn again, so a
// call may add no step.
void MonkeySteps::Start(long long frame, platform::Engine& engine, std::vector<SessionStep>& out) {
  core::Vector2 from, to;
  int finger = 0;
  switch (const Action action = PickAction(random_)) {
    case Action::PressWidget:
    case Action::HoldWidget: {
      // Forgets presses whose lift has come before counting the rest. A hold of 60 frames from
      // frame 100 takes a place until frame 160, a plain press until 101.
      std::erase_if(pressLifts_, [frame](long long lift) { return lift <= frame; });
      if (pressLifts_.size() >= kMostPresses) return;
      platform::GameObject* widget = AnyWidget(engine);
      if (!widget) return;
      SessionStep step;
      step.frame = frame;
      step.widget = widget->name();
      step.kind = action == Action::PressWidget ? SessionStep::Kind::Press : SessionStep::Kind::Hold;
      if (step.kind == SessionStep::Kind::Hold) step.holdFrames = static_cast<int>(random_.Between(2, 240));
      pressLifts_.push_back(frame + (step.kind == SessionStep::Kind::Hold ? step.holdFrames : 1));
      out.push_back(step);
      return;
    }
    case Action::DragWidget:
      if (!FreeFinger(finger) || !PointOnWidget(engine, from)) return;
      (void)PointAnywhere(engine, to);  // where a drag ends presses nothing
      Drag(frame, from, to, random_.Between(2, 90), finger, out);
      return;
    case Action::TapAnywhere:
      if (!FreeFinger(finger) || !PointAnywhere(engine, from)) return;
      Drag(frame, from, from, random_.Between(1, 4), finger, out);
      return;
    case Action::DragAnywhere:
      if (!FreeFinger(finger) || !PointAnywhere(engine, from)) return;
      (void)PointAnywhere(engine, to);
      Drag(frame, from, to, random_.Between(2, 120), finger, out);
      return;
    case Action::TwoFingers: {
      // A pinch or a second thumb: both go down together and lift apart.
      for (int i = 0; i < 2; ++i) {
        // The first finger is already in gestures_, so the second pass gets another. If the second
        // finds no place, the first carries on as a single drag.
        if (!FreeFinger(finger) || !PointOnWidget(engine, from)) return;
        (void)PointAnywhere(engine, to);
        Drag(frame, from, to, random_.Between(2, 90), finger, out);
      }
      return;
    }
    case Action::MouseClick: {
      const bool mouseHeld = std::any_of(gestures_.begin(), gestures_.end(), [](const Gesture& gesture) {
        return gesture.device == Gesture::Device::Mouse;
      });
      // A second button down before the first came up would leave two downs for one up, so one
      // mouse gesture runs at a time.
      if (mouseHeld || !PointOnWidget(engine, from)) return;
      out.push_back(SessionStep::Event(frame, InputEvent::PointerDown(from)));
      Gesture gesture;
      gesture.device = Gesture::Device::Mouse;
      gesture.from = from;
      gesture.to = random_.Chance(700) ? from
                                       : core::Vector2{from.x + static_cast<float>(random_.Between(-200, 200)),
                                                       from.y + static_cast<float>(random_.Between(-200, 200))};
      gesture.start = frame;
      gesture.end = frame + random_.Between(1, 30);
      gestures_.push_back(gesture);
      return;
    }
    case Action::Wheel: {
      const long long notches = random_.Between(1, 3);
      out.push_back(
          SessionStep::Event(frame, InputEvent::Scroll(static_cast<float>(random_.Chance(500) ? notches : -notches))));
      return;
    }
    case Action::KeyPress: {
      const Key key = kKeys[random_.Below(kKeys.size())];
      // Compares the key itself, as the driving keys stand twice in the table; a key already down
      // is not pressed again, so its downs and ups stay paired.
      const bool held = std::any_of(gestures_.begin(), gestures_.end(), [key](const Gesture& gesture) {
        return gesture.device == Gesture::Device::Key && gesture.key == key;
      });
      if (held) return;
      out.push_back(SessionStep::Event(frame, InputEvent::KeyEvent(Type::KeyDown, key)));
      Gesture gesture;
      gesture.device = Gesture::Device::Key;
      gesture.key = key;
      gesture.start = frame;
      gesture.end = frame + random_.Between(1, 120);
      gestures_.push_back(gesture);
      return;
    }
    case Action::FocusLoss:
      // The system takes back every finger, button and key at once.
      out.push_back(SessionStep::Event(frame, InputEvent::FocusLost()));
      // Dropped without lifts, because ups sent later would be for things no longer down.
      // pressLifts_ is kept, so those places come free at their planned frames.
      gestures_.clear();
      return;
  }
}
