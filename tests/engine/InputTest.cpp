/*
 * Feeds scripted device events into Input and checks what a game would read from it frame by
 * frame. Events are queued on a ScriptedInputSource and take effect when Frame() calls
 * BeginFrame(), so a check must follow a Frame() call, and state such as held keys, pointer
 * position and touches carries over from one frame to the next. The recurring rule is that
 * presses, releases and movement show for one frame while held state lasts. The last two tests
 * cover VirtualInput, whose values are written directly and can be read back at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/VirtualInput.h"

namespace platform {
namespace {

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    auto source = std::make_unique<ScriptedInputSource>();
    // The plain pointer is taken before ownership moves to input. It stays usable because input
    // keeps the source for the life of the test.
    script = source.get();
    input.SetSource(std::move(source));
  }
  // Input reads the queued events here and gets the screen with them, which supplies the bounds
  // that pointer positions are held to.
  void Frame() { input.BeginFrame(screen); }

  Screen screen;  // 1280 x 720
  Input input;
  ScriptedInputSource* script = nullptr;
};

// Plays one finger through a table of steps, one frame per step. The steps depend on each other:
// each delta is measured from the position where the previous step ended, so rows cannot be
// reordered or removed alone.
TEST_F(InputTest, TouchGoesThroughItsPhasesWithMovementSinceTheLastFrame) {
  struct Step {
    // A plain function pointer is enough because the lambdas in the table capture nothing and get
    // the source as an argument.
    void (*queue)(ScriptedInputSource&);
    TouchPhase phase;
    core::Vector2 position;
    core::Vector2 delta;
  };
  const Step steps[] = {
      {[](ScriptedInputSource& s) {
         s.TouchBegin(3, {100, 100});
       },
       TouchPhase::Began,
       {100, 100},
       {0, 0}},
      {[](ScriptedInputSource& s) {
         // Two moves within one frame merge into a single Moved touch. Its delta runs from the
         // last frame's (100, 100) to the final (110, 95), which gives (10, -5); the point in
         // between does not show.
         s.TouchMove(3, {104, 98});
         s.TouchMove(3, {110, 95});
       },
       TouchPhase::Moved,
       {110, 95},
       {10, -5}},
      {[](ScriptedInputSource&) {}, TouchPhase::Stationary, {110, 95}, {0, 0}},
      {[](ScriptedInputSource& s) {
         s.TouchEnd(3, {120, 95});
       },
       TouchPhase::Ended,
       {120, 95},
       {10, 0}},
  };
  for (const Step& step : steps) {
    step.queue(*script);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    const Touch& touch = input.GetTouch(0);
    EXPECT_EQ(touch.fingerId, 3);
    EXPECT_EQ(touch.phase, step.phase);
    EXPECT_EQ(touch.position, step.position);
    EXPECT_EQ(touch.deltaPosition, step.delta);
  }
  Frame();
  EXPECT_EQ(input.touchCount(), 0);  // an ended touch shows for one frame only
}

TEST_F(InputTest, QuickTapBetweenTwoFramesIsNotLost) {
  // Finger down and up between two polls: the press shows in one frame, the release in
  // the next, so both the touch and the phone-style pointer see a whole tap.
  script->TouchBegin(0, {50, 60});
  // Queued before the first frame, yet it must be held back until the second one. If both were
  // applied at once, the touch would be over before a caller could see it begin.
  script->TouchEnd(0, {52, 60});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  // The movement to the lifting point arrives with the release: from x = 50 to x = 52.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (core::Vector2{2, 0}));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
}

// Follows two fingers to show which one stands in for the mouse. The first to land keeps that role
// until it lifts, and the role does not pass to a finger that is already down.
TEST_F(InputTest, FirstFingerDrivesThePointerAndItsMovementAxes) {
  script->TouchBegin(0, {400, 300});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), (core::Vector2{400, 300}));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);  // jumping to the finger is not movement

  script->TouchBegin(1, {900, 300});  // a second finger does not take the pointer
  script->TouchMove(0, {420, 290});
  Frame();
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.mousePosition(), (core::Vector2{420, 290}));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.0f);   // 20 px x 0.1
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);  // -10 px x 0.1

  script->TouchEnd(0, {420, 290});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));  // the pointer's finger lifted; the other stays
  // Finger 1 moves 50 pixels, which would read as 5 on the axis if it had taken over the pointer.
  script->TouchMove(1, {950, 300});
  Frame();
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, ButtonsAreDownAndUpForExactlyOneFrame) {
  // The buttons share one Input, so a pass must leave nothing held or pending for the next.
  for (int button = 0; button < Input::kMouseButtonCount; ++button) {
    SCOPED_TRACE(button);
    script->PointerDown({10, 10}, button);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(button));
    EXPECT_TRUE(input.GetMouseButton(button));
    Frame();
    EXPECT_FALSE(input.GetMouseButtonDown(button));
    EXPECT_TRUE(input.GetMouseButton(button));
    // Up and a second click between two frames: each change gets its own frame.
    script->PointerUp({10, 10}, button);
    // With both changes applied in one frame the button would seem to have stayed down and the
    // second click would be lost. The release comes first and the press waits a frame.
    script->PointerDown({10, 10}, button);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(button));
    EXPECT_FALSE(input.GetMouseButton(button));
    Frame();
    EXPECT_FALSE(input.GetMouseButtonUp(button));
    EXPECT_TRUE(input.GetMouseButtonDown(button));
    script->PointerUp({10, 10}, button);
    Frame();
    // The first frame shows the release edge and the second clears it, after which the three
    // queries must all read false.
    Frame();
    EXPECT_FALSE(input.GetMouseButton(button) || input.GetMouseButtonDown(button) || input.GetMouseButtonUp(button));
  }
  EXPECT_FALSE(input.GetMouseButton(7));  // buttons we do not track read false
}

TEST_F(InputTest, KeysAreDownAndUpForOneFrameAndRepeatsAreIgnored) {
  script->KeyDown(Key::I);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::I));
  script->KeyDown(Key::I);  // a key repeat from the device
  Frame();
  // The key is already held, so the repeated event must not produce a second press. Otherwise a
  // held key would trigger its action again at the device's repeat rate.
  EXPECT_FALSE(input.GetKeyDown(Key::I));
  EXPECT_TRUE(input.GetKey(Key::I));
  script->KeyUp(Key::I);
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::I));
  EXPECT_FALSE(input.GetKey(Key::I));
  Frame();
  EXPECT_FALSE(input.GetKeyUp(Key::I));
}

TEST_F(InputTest, HorizontalAndVerticalComeFromArrowsAndWasd) {
  // Keys held together and the axis values they should give. Each side counts once however many of
  // its keys are down, and the two sides are then subtracted, so the result is -1, 0 or 1.
  struct Case {
    std::vector<Key> held;
    float horizontal;
    float vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{Key::RightArrow}, 1, 0},
      {{Key::A}, -1, 0},
      {{Key::LeftArrow, Key::D}, 0, 0},   // opposite keys cancel
      {{Key::D, Key::RightArrow}, 1, 0},  // two keys for one side do not add up
      {{Key::W}, 0, 1},
      {{Key::DownArrow, Key::S, Key::LeftArrow}, -1, -1},
  };
  for (const Case& c : cases) {
    for (Key key : c.held) script->KeyDown(key);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), c.vertical);
    for (Key key : c.held) script->KeyUp(key);
    // Lets the releases take effect, so the next row starts with no key held.
    Frame();
  }
}

TEST_F(InputTest, PointerMovementAndWheelGiveTheMouseAxesForOneFrame) {
  script->PointerMove({100, 100});
  // This frame fixes the starting position at (100, 100). The axes checked later measure movement
  // from there.
  Frame();
  script->PointerMove({115, 90});
  script->PointerMove({130, 80});
  script->Scroll(1);
  script->Scroll(2);
  Frame();
  // Movement adds up within a frame and is scaled by 0.1: from 100 to 130 gives 3, and from 100 to
  // 80 gives -2. The two scroll events add up in the same way, (1 + 2) x 0.1 = 0.3.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -2.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.3f);
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
  // A drag that leaves the window reports the edge.
  script->PointerMove({-40, 5000});
  Frame();
  // Each coordinate is limited separately, x to 0 and y to 720. The upper bound is the screen
  // height itself, not the last pixel row at 719.
  EXPECT_EQ(input.mousePosition(), (core::Vector2{0, 720}));
}

// Checks where an axis value comes from: held keys first, then what the source reported, and 0 for
// a name nobody has set.
TEST_F(InputTest, SourceAxesTiltAndUnknownNames) {
  script->SetAxis("Horizontal", 0.25f);  // a joystick
  script->SetAxis("Throttle", 0.75f);
  script->SetAccelerometer({0.3f, -0.1f, -0.9f});
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.25f);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 0.75f);
  EXPECT_FLOAT_EQ(input.GetAxis("No Such Axis"), 0.0f);
  EXPECT_EQ(input.acceleration(), (core::Vector3{0.3f, -0.1f, -0.9f}));
  script->KeyDown(Key::LeftArrow);  // keys win over the joystick while held
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 0.75f);  // axis values hold between reports
}

TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
  script->KeyDown(Key::W);
  script->PointerDown({10, 10});
  script->TouchBegin(0, {20, 20});
  Frame();
  // No key, button or finger is released by the script. The releases checked below must come from
  // the loss of focus alone, otherwise a key let go while another window has focus would stay
  // held.
  script->LoseFocus();
  Frame();
  EXPECT_TRUE(input.GetKeyUp(Key::W));
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  ASSERT_EQ(input.touchCount(), 1);
  // Canceled, not Ended, lets a game tell an interrupted touch from a finger that was lifted on
  // purpose.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST(VirtualInputTest, AxesReadZeroUntilSetAndForgetOnReset) {
  VirtualInput virtualInput;
  EXPECT_FLOAT_EQ(virtualInput.GetAxis("Horizontal"), 0.0f);
  // Reading an axis does not create it. HasAxis() is what separates an axis set to 0 from one that
  // was not set.
  EXPECT_FALSE(virtualInput.HasAxis("Horizontal"));
  virtualInput.SetAxis("Horizontal", -1.4f);  // tilt may leave -1..1; stored as written
  virtualInput.SetAxis("Vertical", 1);
  EXPECT_FLOAT_EQ(virtualInput.GetAxis("Horizontal"), -1.4f);
  EXPECT_TRUE(virtualInput.HasAxis("Horizontal"));
  // Resetting removes this one entry, and the vertical axis keeps its value of 1.
  virtualInput.ResetAxis("Horizontal");
  EXPECT_FALSE(virtualInput.HasAxis("Horizontal"));
  EXPECT_FLOAT_EQ(virtualInput.GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(virtualInput.GetAxis("Vertical"), 1.0f);
}

TEST(VirtualInputTest, ButtonEdgesLastUntilTheNextFrame) {
  VirtualInput virtualInput;
  virtualInput.BeginFrame();
  virtualInput.SetButton("Gear", true);
  // The edge is visible straight after SetButton(), without a new frame, and lasts until the next
  // BeginFrame(). A button set before BeginFrame() would lose its edge before anyone in that frame
  // could read it.
  EXPECT_TRUE(virtualInput.GetButtonDown("Gear"));
  virtualInput.SetButton("Gear", true);  // already held: no second edge later
  virtualInput.BeginFrame();
  EXPECT_FALSE(virtualInput.GetButtonDown("Gear"));
  EXPECT_TRUE(virtualInput.GetButton("Gear"));
  virtualInput.SetButton("Gear", false);
  EXPECT_TRUE(virtualInput.GetButtonUp("Gear"));
  virtualInput.BeginFrame();
  EXPECT_FALSE(virtualInput.GetButtonUp("Gear") || virtualInput.GetButton("Gear"));
  EXPECT_FALSE(virtualInput.GetButton("Never Set"));
}

}  // namespace
}  // namespace platform
