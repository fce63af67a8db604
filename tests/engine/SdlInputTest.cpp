/*
 * Feeds hand-built SDL events to an SdlInputSource and checks the engine events that come out.
 * Most tests push events in through Handle, which translates and queues them, then collect the
 * queue with Poll; the last test goes through SDL's real queue instead. Along the way the source
 * flips y to count from the bottom, renumbers fingers, drops key repeats and copied events, and
 * adds an accelerometer reading when the tilt changes. Held fingers and keys carry over from one
 * event to the next, so the order of the Handle calls matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/SdlInputSource.h"

using platform::InputEvent;
using platform::InputEvents;
using platform::Key;
using platform::SdlInputSource;
using Type = platform::InputEvent::Type;

namespace {

/// An 800 x 600 window without a window: SDL events built by hand, as SDL would send them.
class SdlInput : public ::testing::Test {
 protected:
  // The size must be set before positions are translated: fractions are multiplied by it, and y is
  // flipped against its height. The poll empties the queue so that later event counts start from
  // zero.
  void SetUp() override {
    source.SetWindowSize(800, 600);
    (void)Poll();  // the simulated phone's first, flat reading
  }

  // Fills a new list each time, so a result holds just what was queued since the previous call.
  InputEvents Poll() {
    InputEvents out;
    source.Poll(out);
    return out;
  }
  // Serves both presses and releases, since SDL uses the same button member for them. Passing
  // SDL_TOUCH_MOUSEID as the device marks the event as one SDL made from a touch.
  static SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  static SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
  }
  // Positions are fractions of the window from its top-left corner, as SDL reports touches, not
  // pixels. The default device only has to differ from SDL_MOUSE_TOUCHID, which marks touches made
  // from the mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Only the scancode is filled in, not the layout-dependent keysym.sym, so a source that read the
  // latter would fail the key tests.
  static SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
  }
  // The cast drops the fraction, so 1.5 notches give a preciseY of 1.5 and a y of 1. A test can
  // thereby tell which of the two fields was read.
  static SDL_Event Wheel(float notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.direction = direction;
    e.wheel.which = which;
    return e;
  }
  static SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
  }

  // GoogleTest builds a new fixture for each test, so fingers or keys left down in one do not
  // reach the next.
  SdlInputSource source;
};

TEST_F(SdlInput, TheMouseIsThePointerInPixelsFromTheBottomLeft) {
  EXPECT_TRUE(source.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)));
  source.Handle(Motion(799, 0));
  source.Handle(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 599));
  source.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 400, 300));
  source.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1));  // side buttons are not read
  const InputEvents events = Poll();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, Type::PointerDown);
  EXPECT_EQ(events[0].button, 0);
  // Pixel rows are flipped as 600 - 1 - y: row 20 becomes 579, the top row 0 becomes 599 and the
  // bottom row 599 becomes 0.
  EXPECT_EQ(events[0].position, (core::Vector2{10, 579}));
  EXPECT_EQ(events[1].type, Type::PointerMove);
  EXPECT_EQ(events[1].position, (core::Vector2{799, 599}));
  EXPECT_EQ(events[2].type, Type::PointerUp);
  // The engine counts left 0, right 1, middle 2, whereas SDL numbers them left 1, middle 2, right
  // 3, so subtracting one would swap right and middle.
  EXPECT_EQ(events[2].button, 1);
  EXPECT_EQ(events[2].position, (core::Vector2{0, 0}));
  EXPECT_EQ(events[3].button, 2);
}

TEST_F(SdlInput, FingersGetSmallIdsAndPixelPositions) {
  // SDL's finger ids can be large numbers, so the source hands out its own small ones, reusing
  // those that have been let go.
  constexpr SDL_FingerID kFirst = 0x7f00aa01, kSecond = 0x7f00aa02, kThird = 0x7f00aa03;
  source.Handle(Finger(SDL_FINGERDOWN, kFirst, 0.25f, 0.25f));
  source.Handle(Finger(SDL_FINGERDOWN, kSecond, 0.5f, 1.0f));
  source.Handle(Finger(SDL_FINGERMOTION, kSecond, 0.5f, 0.5f));
  source.Handle(Finger(SDL_FINGERUP, kFirst, 0.0f, 0.0f));
  source.Handle(Finger(SDL_FINGERDOWN, kThird, 1.0f, 0.0f));  // takes the id the first let go
  source.Handle(Finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f));    // never went down here: ignored
  const InputEvents events = Poll();
  struct Expected {
    Type type;
    int finger;
    core::Vector2 position;
  };
  // Fractions scale by the full size, with no 1 taken off: (0.25, 0.25) becomes 0.25 * 800 = 200
  // and (1 - 0.25) * 600 = 450. A finger at the very top therefore reads 600, where the mouse
  // reads 599.
  const Expected expected[] = {{Type::TouchBegin, 0, {200, 450}},
                               {Type::TouchBegin, 1, {400, 0}},
                               {Type::TouchMove, 1, {400, 300}},
                               {Type::TouchEnd, 0, {0, 600}},
                               {Type::TouchBegin, 0, {800, 600}}};
  // An assertion that ends the test, because the loop below indexes both lists by the same count.
  ASSERT_EQ(events.size(), std::size(expected));
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, expected[i].type);
    EXPECT_EQ(events[i].finger, expected[i].finger);
    EXPECT_EQ(events[i].position, expected[i].position);
  }
}

TEST_F(SdlInput, EventsSdlMadeUpFromAnotherDeviceAreDropped) {
  // SDL copies touches into mouse events (and the mouse into touches, when asked): the
  // original already counts, so the copy would press twice.
  EXPECT_TRUE(source.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID)));
  source.Handle(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID));
  source.Handle(Motion(6, 6, SDL_TOUCH_MOUSEID));
  source.Handle(Wheel(1.0f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID));
  source.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  // The first Handle call returned true although nothing was queued: a dropped copy still counts
  // as handled.
  EXPECT_TRUE(Poll().empty());
}

TEST_F(SdlInput, KeysByPositionWithRepeatsLeftOut) {
  struct Case {
    SDL_Scancode code;
    Key key;
  };
  const Case keys[] = {{SDL_SCANCODE_W, Key::W},
                       {SDL_SCANCODE_A, Key::A},
                       {SDL_SCANCODE_Z, Key::Z},
                       {SDL_SCANCODE_1, Key::Alpha1},
                       {SDL_SCANCODE_0, Key::Alpha0},
                       {SDL_SCANCODE_UP, Key::UpArrow},
                       {SDL_SCANCODE_RIGHT, Key::RightArrow},
                       {SDL_SCANCODE_ESCAPE, Key::Escape},
                       {SDL_SCANCODE_F12, Key::F12},
                       {SDL_SCANCODE_RSHIFT, Key::RightShift}};
  for (const Case& c : keys) {
    SCOPED_TRACE(SDL_GetScancodeName(c.code));
    source.Handle(KeyEvent(SDL_KEYDOWN, c.code));
    source.Handle(KeyEvent(SDL_KEYDOWN, c.code, 1));  // held long enough to repeat
    source.Handle(KeyEvent(SDL_KEYUP, c.code));
    const InputEvents events = Poll();
    // Three events went in and two come out, since the press with its repeat flag set is left out.
    // Polling inside the loop keeps each key's events apart.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, Type::KeyDown);
    EXPECT_EQ(events[0].key, c.key);
    EXPECT_EQ(events[1].type, Type::KeyUp);
    EXPECT_EQ(events[1].key, c.key);
  }
  source.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_PRINTSCREEN));  // a key the game has no name for
  EXPECT_TRUE(Poll().empty());
}

TEST_F(SdlInput, TheWheelInNotchesAwayFromThePlayer) {
  source.Handle(Wheel(1.5f));
  source.Handle(Wheel(1.0f, SDL_MOUSEWHEEL_FLIPPED));  // "natural" scrolling reports it reversed
  source.Handle(Wheel(0.0f));                          // sideways only: nothing to report
  const InputEvents events = Poll();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, Type::Scroll);
  // The fraction survives, so the value comes from preciseY; the whole-number field would have
  // given 1.
  EXPECT_FLOAT_EQ(events[0].value, 1.5f);
  EXPECT_FLOAT_EQ(events[1].value, -1.0f);
}

TEST_F(SdlInput, LosingFocusLetsGoOfFingersAndTilt) {
  source.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  // E is a tilt key, so the simulated phone is leaning when the focus goes and has to be put back
  // flat.
  source.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_E));
  (void)Poll();
  // False leaves the event to the caller as well, even though the source has acted on it and
  // queued its own FocusLost.
  EXPECT_FALSE(source.Handle(FocusLost())) << "the window wants to know too";
  source.Handle(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));  // lifted while away: already let go
  const InputEvents events = Poll();
  // The focus event and the flat reading are all there is: the held E gets no KeyUp of its own,
  // and the late finger-up adds nothing because finger 42 no longer has an id.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, Type::FocusLost);
  EXPECT_EQ(events[1].type, Type::Accelerometer);
  EXPECT_EQ(events[1].acceleration, (core::Vector3{0, 0, -1}));
  // The next finger starts from id 0 again.
  source.Handle(Finger(SDL_FINGERDOWN, 43, 0.5f, 0.5f));
  // Had finger 42 kept id 0, this one would have been given 1.
  EXPECT_EQ(Poll().at(0).finger, 0);
}

TEST_F(SdlInput, TiltKeysLeanASimulatedPhoneLyingFaceUp) {
  if (source.hasAccelerometer()) GTEST_SKIP() << "this machine has a real accelerometer";
  // SetUp has already polled the fixture's source, so the first reading can only be seen on a new
  // one.
  SdlInputSource fresh;
  InputEvents first;
  fresh.Poll(first);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].acceleration, (core::Vector3{0, 0, -1})) << "flat before any key";

  struct Step {
    SDL_Scancode code;
    Uint32 type;
    float x;  // sideways pull after it (g)
  };
  const float t = SdlInputSource::kSimulatedTilt;
  // The steps build on each other, since keys stay held between them: Q leans by -t, adding E
  // brings it to 0, letting go of Q leaves E's +t, and letting go of E ends flat.
  const Step steps[] = {{SDL_SCANCODE_Q, SDL_KEYDOWN, -t},
                        {SDL_SCANCODE_E, SDL_KEYDOWN, 0},  // both held cancel out
                        {SDL_SCANCODE_Q, SDL_KEYUP, t},
                        {SDL_SCANCODE_E, SDL_KEYUP, 0}};
  for (const Step& step : steps) {
    source.Handle(KeyEvent(step.type, step.code));
    const InputEvents events = Poll();
    ASSERT_EQ(events.size(), 2u) << "the key itself, then the tilt";
    EXPECT_EQ(events[0].type, step.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp);
    const core::Vector3 g = events[1].acceleration;
    EXPECT_FLOAT_EQ(g.x, step.x);
    // The sideways pull is taken out of the rest of the vector, not added on top: with x at t, y
    // and z squared must add up to 1 - t * t.
    EXPECT_NEAR(g.x * g.x + g.y * g.y + g.z * g.z, 1.0f, 1e-5f) << "gravity is still 1 g";
    EXPECT_LT(g.z, 0.0f) << "still face up";
  }
}

TEST(SdlInputQueue, PumpingReadsSdlsQueueAndPassesOnTheRest) {
  // SDL's event queue needs this subsystem running. The inner block destroys the source before the
  // matching quit call below.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    SdlInputSource source;
    std::vector<Uint32> others;
    // Registers a handler that Poll calls for events the source does not take itself, so it must
    // be set before polling.
    source.PumpEvents([&others](const SDL_Event& e) { others.push_back(e.type); });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_S;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
    // negative value is an error.
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    InputEvents events;
    source.Poll(events);
    // No exact count here, because a source's first poll can also bring an accelerometer reading
    // after the key.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].type, Type::KeyDown);
    EXPECT_EQ(events[0].key, Key::S);
    EXPECT_EQ(others, (std::vector<Uint32>{SDL_QUIT}));
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
