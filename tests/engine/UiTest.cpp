#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/UiTestDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageTweens.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

// ---------------------------------------------------------------------------------------
// Layout rules, without an engine.

TEST(UiLayoutTest, CanvasScaleBlendsWidthAndHeightRatios) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1920, 1080, 0, 1},
      {1280, 720, 0, 2.0f / 3.0f},
      {3840, 1080, 0, 2},    // width only
      {3840, 1080, 1, 1},    // height only
      {3840, 540, 0.5f, 1},  // twice as wide, half as tall: the ratios cancel
      {2560, 1080, 0.5f, std::sqrt(4.0f / 3.0f)},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.Resize(c.width, c.height);
    EXPECT_NEAR(Canvas::ScaleFor(screen, {1920, 1080}, c.match), c.scale, 1e-5f) << c.width << "x" << c.height;
  }
}

// A phone turned either way draws its widgets at one size: the shorter side decides.
TEST(UiLayoutTest, CanvasScaleByTheShorterSideReadsAlikeInEitherOrientation) {
  struct Case {
    int width, height;
    float scale;
  };
  const Case cases[] = {
      {1920, 1080, 1},
      {1080, 1920, 1},
      {1280, 720, 2.0f / 3.0f},
      {720, 1280, 2.0f / 3.0f},
      {2400, 1080, 1},  // a tall phone on its side: more room across, same size
      {1024, 768, 768.0f / 1080.0f},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.Resize(c.width, c.height);
    EXPECT_NEAR(Canvas::ShorterSideScaleFor(screen, {1920, 1080}), c.scale, 1e-5f) << c.width << "x" << c.height;
  }
}

TEST(UiLayoutTest, AnchorsPivotAndSizeDeltaPlaceTheRect) {
  const Rect parent{100, 50, 800, 400};
  struct Case {
    const char* what;
    core::Vector2 scale, anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
  };
  const Case cases[] = {
      {"fixed size at the centre",
       {1, 1},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {400, 200, 200, 100}},
      {"bottom-right corner, pivot at its corner",
       {1, 1},
       {1, 0},
       {1, 0},
       {1, 0},
       {-10, 10},
       {50, 50},
       {840, 60, 50, 50}},
      {"stretched with 20-unit margins", {1, 1}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {120, 70, 760, 360}},
      {"offsets and sizes in reference units",
       {2, 2},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 0},
       {100, 50},
       {420, 200, 200, 100}},
      {"stretched across, fixed height at the top",
       {1, 1},
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 0},
       {0, 30},
       {100, 420, 800, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UiRect::Place(parent, c.scale, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta), c.expected)
        << c.what;
  }
}

TEST(UiLayoutTest, CanvasAreaIsTheSafeAreaUnlessAskedOtherwise) {
  Screen screen;
  screen.Resize(2400, 1080);
  screen.safeX = 90;  // a notch on the left
  screen.safeWidth = 2310;
  EXPECT_EQ(Canvas::AreaFor(screen, true), (Rect{90, 0, 2310, 1080}));
  EXPECT_EQ(Canvas::AreaFor(screen, false), (Rect{0, 0, 2400, 1080}));
}

TEST(UiEventTest, ListenersMayRebindWhileTheEventRuns) {
  UiEvent<int> event;
  std::vector<std::string> calls;
  UiEvent<int>::Listener second;
  event.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.RemoveListener(second);                               // not yet run: skipped
    event.AddListener([&](int) { calls.push_back("added"); });  // first runs next time
  });
  second = event.AddListener([&](int) { calls.push_back("second"); });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  event.RemoveAllListeners();
  event.Invoke(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(event.listenerCount(), 0u);
}

// ---------------------------------------------------------------------------------------
// Widgets on live canvases, pressed through the scripted input, the input state and the
// event system.

class UiTest : public ::testing::Test {
 protected:
  Engine& engine() { return world.engine(); }

  GameObject& MakeCanvas(int sortOrder = 0) {
    GameObject& object = engine().CreateObject("Canvas");
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.referenceResolution = {1920, 1080};  // on the 1280x720 test screen: 2/3 px per unit
    canvas.sortOrder = sortOrder;
    return object;
  }
  // A widget with an image, centred on `center` (reference units from the bottom-left).
  GameObject& MakeWidget(GameObject& parent, const std::string& name, core::Vector2 center, core::Vector2 size) {
    GameObject& object = engine().CreateObject(name, &parent.transform());
    UiRect& rect = object.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = center;
    rect.sizeDelta = size;
    object.AddComponent<Image>();
    return object;
  }
  struct Counted {
    Button* button;
    int clicks = 0, downs = 0, ups = 0;
  };
  // Counters are kept in `counters` (stable addresses) so listeners can write to them.
  Counted& MakeButton(GameObject& parent, const std::string& name, core::Vector2 center = {960, 540},
                      core::Vector2 size = {300, 100}) {
    GameObject& object = MakeWidget(parent, name, center, size);
    Counted& counted = counters.emplace_back();
    counted.button = &object.AddComponent<Button>();
    counted.button->onClick.AddListener([&counted] { ++counted.clicks; });
    counted.button->onPointerDown.AddListener([&counted] { ++counted.downs; });
    counted.button->onPointerUp.AddListener([&counted] { ++counted.ups; });
    return counted;
  }
  ScriptedInputSource& script() { return world.input(); }
  void Frame() { world.RunFrame(); }

  TestWorld world;
  UiTestDriver driver{world.engine()};
  std::deque<Counted> counters;
};

TEST_F(UiTest, WidgetCentreFollowsTheCanvasScaleAndTheParentsScale) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = MakeWidget(canvas, "Panel", {960, 540}, {600, 600});
  GameObject& corner = engine().CreateObject("Corner", &panel.transform());
  UiRect& rect = corner.AddComponent<UiRect>();
  rect.anchorMin = rect.anchorMax = {1, 1};
  rect.pivot = {1, 1};
  rect.sizeDelta = {60, 30};
  // 1920x1080 units on 1280x720 pixels: the panel is 400 px square around (640, 360).
  EXPECT_EQ(rect.ScreenRect(), (Rect{800, 540, 40, 20}));
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});  // a pop-in halfway: everything inside shrinks
  EXPECT_EQ(rect.ScreenRect(), (Rect{720, 450, 20, 10}));
  EXPECT_EQ(UiTestDriver::CenterOf(corner), (core::Vector2{730, 455}));
}

// The frame shades every graphic of a held or out-of-use button, wherever the button sits
// among the object's components.
TEST_F(UiTest, AHeldButtonDrawsDarkerAndAnOutOfUseOneGreyWhateverItsComponentOrder) {
  GameObject& canvas = MakeCanvas();
  Counted& after = MakeButton(canvas, "ButtonAfterImage", {400, 540});
  GameObject& before = engine().CreateObject("ButtonBeforeImage", &canvas.transform());
  before.AddComponent<Button>();
  UiRect& rect = before.AddComponent<UiRect>();
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.anchoredPosition = {1400, 540};
  before.AddComponent<Image>().color = {0.2f, 0.6f, 1.0f, 1};
  GameObject& plain = MakeWidget(canvas, "Plain", {960, 900}, {100, 100});

  auto drawn = [this](const GameObject& object) {
    for (const auto& pass : dynamic_cast<platform::NullRenderer&>(engine().renderer()).lastFrame().canvases) {
      for (const auto& draw : pass.draws) {
        if (draw.image && &draw.image->gameObject() == &object) return draw.color;
      }
    }
    ADD_FAILURE() << object.name() << " was not drawn";
    return platform::Color{};
  };
  Frame();
  EXPECT_FLOAT_EQ(drawn(after.button->gameObject()).r, 1.0f);
  EXPECT_FLOAT_EQ(drawn(before).b, 1.0f);

  driver.PointerDownOn(after.button->gameObject());
  Frame();
  EXPECT_FLOAT_EQ(drawn(after.button->gameObject()).r, 0.7f) << "held: darker";
  driver.PointerUpOn(after.button->gameObject());
  Frame();
  driver.PointerDownOn(before);
  Frame();
  EXPECT_FLOAT_EQ(drawn(before).b, 0.7f) << "held, its button made before its image";
  EXPECT_FLOAT_EQ(drawn(before).r, 0.14f);
  driver.PointerUpOn(before);
  Frame();

  before.GetComponent<Button>()->interactable = false;
  Frame();
  const platform::Color grey = drawn(before);
  EXPECT_FLOAT_EQ(grey.b, (1.0f + (0.6f - 1.0f) * 0.5f) * 0.75f) << "out of use: halfway to grey, and dimmer";
  EXPECT_FLOAT_EQ(grey.a, 1.0f);
  EXPECT_FLOAT_EQ(drawn(plain).r, 1.0f) << "a widget with no button keeps its colour";
}

TEST_F(UiTest, ClickThroughThePointerFiresOnceAndACaptionBelongsToItsButton) {
  GameObject& canvas = MakeCanvas();
  Counted& play = MakeButton(canvas, "Play");
  GameObject& caption = engine().CreateObject("Caption", &play.button->transform());
  caption.AddComponent<UiRect>().Stretch();
  caption.AddComponent<Text>().raycastTarget = true;  // even a caption that catches presses

  driver.PointerDownOn(caption);
  Frame();
  EXPECT_TRUE(play.button->pressed());
  EXPECT_EQ(play.downs, 1);
  EXPECT_EQ(play.clicks, 0);  // the click waits for the release
  driver.PointerUpOn(caption);
  Frame();
  Frame();
  EXPECT_FALSE(play.button->pressed());
  EXPECT_EQ(play.clicks, 1);
  EXPECT_EQ(play.ups, 1);

  driver.Tap(0, play.button->gameObject());  // a finger clicks the same way
  EXPECT_EQ(play.clicks, 2);
}

TEST_F(UiTest, ReleaseAwayFromTheButtonIsNoClick) {
  GameObject& canvas = MakeCanvas();
  Counted& play = MakeButton(canvas, "Play");
  const core::Vector2 on = UiTestDriver::CenterOf(play.button->gameObject());
  const core::Vector2 off{20, 20};

  script().PointerDown(on);
  Frame();
  script().PointerMove(off);
  Frame();
  EXPECT_TRUE(play.button->pressed());  // still held while the pointer wanders off
  script().PointerUp(off);
  Frame();
  EXPECT_EQ(play.ups, 1);
  EXPECT_EQ(play.clicks, 0);

  // Wandering off and coming back before the release still clicks.
  script().PointerDown(on);
  Frame();
  script().PointerMove(off);
  Frame();
  script().PointerMove(on);
  Frame();
  script().PointerUp(on);
  Frame();
  EXPECT_EQ(play.clicks, 1);
}

// Two buttons on the same spot; the top one is put out of play in different ways.
TEST_F(UiTest, OnlyTheTopmostLiveTargetTakesThePress) {
  struct Case {
    const char* what;
    std::function<void(Counted& top)> change;
    bool topClicks;
    bool bottomClicks;
  };
  const Case cases[] = {
      {"top button as it is", [](Counted&) {}, true, false},
      {"top object hidden", [](Counted& top) { top.button->gameObject().SetActive(false); }, false, true},
      {"top's parent hidden", [](Counted& top) { top.button->transform().parent()->gameObject().SetActive(false); },
       false, true},
      {"top image disabled", [](Counted& top) { top.button->gameObject().GetComponent<Image>()->SetEnabled(false); },
       false, true},
      {"top image not a raycast target",
       [](Counted& top) { top.button->gameObject().GetComponent<Image>()->raycastTarget = false; }, false, true},
      {"top not interactable: it still covers the bottom", [](Counted& top) { top.button->interactable = false; },
       false, false},
      {"top button component disabled: its image still covers", [](Counted& top) { top.button->SetEnabled(false); },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& canvas = MakeCanvas();
    Counted& bottom = MakeButton(canvas, "Bottom");
    GameObject& group = engine().CreateObject("Group", &canvas.transform());  // drawn after Bottom
    Counted& top = MakeButton(group, "Top");
    c.change(top);
    driver.Click(bottom.button->gameObject());
    EXPECT_EQ(top.clicks, c.topClicks ? 1 : 0);
    EXPECT_EQ(top.downs, c.topClicks ? 1 : 0);
    EXPECT_EQ(bottom.clicks, c.bottomClicks ? 1 : 0);
    engine().Destroy(canvas);
    Frame();
  }
}

TEST_F(UiTest, HigherSortOrderWinsThenLaterSiblings) {
  GameObject& front = MakeCanvas(5);  // enabled first, yet on top
  GameObject& back = MakeCanvas(0);
  Counted& onFront = MakeButton(front, "Front");
  Counted& onBack = MakeButton(back, "Back");
  driver.Click(onBack.button->gameObject());
  EXPECT_EQ(onFront.clicks, 1);
  EXPECT_EQ(onBack.clicks, 0);

  back.GetComponent<Canvas>()->sortOrder = 9;
  driver.Click(onBack.button->gameObject());
  EXPECT_EQ(onBack.clicks, 1);

  Counted& later = MakeButton(back, "Later");
  driver.Click(onBack.button->gameObject());
  EXPECT_EQ(later.clicks, 1);
  later.button->transform().SetSiblingIndex(0);  // now drawn first, so under "Back"
  driver.Click(onBack.button->gameObject());
  EXPECT_EQ(onBack.clicks, 2);
  EXPECT_EQ(later.clicks, 1);
}

TEST_F(UiTest, EachFingerHoldsItsOwnWidget) {
  GameObject& canvas = MakeCanvas();
  struct Pedal {
    PointerEvents* events;
    int downs = 0, ups = 0, drags = 0;
  };
  Pedal gas, brake;
  for (auto [pedal, x] : {std::pair{&gas, 1700.0f}, std::pair{&brake, 1400.0f}}) {
    GameObject& object = MakeWidget(canvas, "Pedal", {x, 200}, {200, 300});
    pedal->events = &object.AddComponent<PointerEvents>();
    pedal->events->onPointerDown.AddListener([pedal] { ++pedal->downs; });
    pedal->events->onPointerUp.AddListener([pedal] { ++pedal->ups; });
    pedal->events->onDrag.AddListener([pedal] { ++pedal->drags; });
  }
  const core::Vector2 onGas = UiTestDriver::CenterOf(gas.events->gameObject());
  const core::Vector2 onBrake = UiTestDriver::CenterOf(brake.events->gameObject());

  script().TouchBegin(0, onGas);
  Frame();
  script().TouchBegin(1, onBrake);
  Frame();
  EXPECT_TRUE(gas.events->pressed());
  EXPECT_TRUE(brake.events->pressed());
  script().TouchMove(1, onBrake + core::Vector2{5, 5});
  Frame();
  EXPECT_EQ(brake.drags, 1);
  EXPECT_EQ(brake.events->currentEvent().pointerId, 1);
  EXPECT_EQ(gas.drags, 0);  // the held gas finger did not move

  script().TouchEnd(0, onGas);
  Frame();
  EXPECT_EQ(gas.ups, 1);
  EXPECT_TRUE(brake.events->pressed());  // lifting one finger leaves the other's press alone
  EXPECT_EQ(brake.ups, 0);

  // A pedal hidden while held is released at once (the car must not keep braking) and
  // forgets the press: lifting the finger later sends nothing more, even once shown again.
  EXPECT_EQ(engine().ui().pressedObject(1), &brake.events->gameObject());
  brake.events->gameObject().SetActive(false);
  EXPECT_EQ(brake.ups, 1);
  Frame();
  EXPECT_EQ(engine().ui().pressedObject(1), nullptr);
  brake.events->gameObject().SetActive(true);
  script().TouchEnd(1, onBrake);
  Frame();
  EXPECT_EQ(brake.ups, 1);
  EXPECT_FALSE(brake.events->pressed());
  EXPECT_EQ(gas.downs, 1);
  EXPECT_EQ(brake.downs, 1);
}

TEST_F(UiTest, SliderFollowsTheDragAndReportsOnlyChanges) {
  GameObject& canvas = MakeCanvas();
  GameObject& object = MakeWidget(canvas, "Volume", {960, 540}, {600, 60});  // 400 px wide from x=440
  Slider& slider = object.AddComponent<Slider>();
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  GameObject& fill = engine().CreateObject("Fill", &object.transform());
  slider.fillRect = &fill.AddComponent<UiRect>();
  std::vector<float> changes;
  slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  script().PointerDown({440 + 100, 360});  // a quarter along: 2.5 rounds to 3
  Frame();
  script().PointerMove({440 + 110, 360});  // still 3 (2.75)
  Frame();
  script().PointerMove({440 + 500, 360});  // past the end: clamped to 10
  Frame();
  script().PointerMove({440 + 600, 360});  // further past the end: no change
  Frame();
  script().PointerUp({440 + 600, 360});
  Frame();
  EXPECT_EQ(changes, (std::vector<float>{3, 10}));
  EXPECT_FLOAT_EQ(slider.value(), 10);
  EXPECT_FLOAT_EQ(fill.GetComponent<UiRect>()->anchorMax.x, 1.0f);

  slider.SetValueWithoutNotify(4);
  slider.SetValue(4);
  EXPECT_EQ(changes.size(), 2u);
  slider.SetValue(4.4f);  // rounds to the same whole number
  EXPECT_EQ(changes.size(), 2u);
  slider.SetValue(-3);
  EXPECT_EQ(changes.back(), 0);
  EXPECT_FLOAT_EQ(fill.GetComponent<UiRect>()->anchorMax.x, 0.0f);
}

TEST_F(UiTest, ScrollbarHandleMovesWithThePointer) {
  GameObject& canvas = MakeCanvas();
  GameObject& object = MakeWidget(canvas, "Scroll", {960, 540}, {600, 60});  // track x 440..840 px
  Scrollbar& bar = object.AddComponent<Scrollbar>();
  bar.size = 0.25f;  // a 100 px handle with 300 px to travel
  std::vector<float> changes;
  bar.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  script().PointerDown({440 + 20, 360});  // on the handle, which sits at the start
  Frame();
  EXPECT_TRUE(changes.empty());  // grabbing the handle does not move it
  script().PointerMove({440 + 20 + 150, 360});
  Frame();
  EXPECT_NEAR(bar.value(), 0.5f, 1e-5f);
  script().PointerUp({440 + 170, 360});
  Frame();

  script().PointerDown({440 + 390, 360});  // near the far end, off the handle: centre it there
  Frame();
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UiTest, PointerOverUiOnlyOverLiveRaycastTargets) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = MakeWidget(canvas, "Panel", {300, 300}, {300, 300});
  GameObject& label = engine().CreateObject("Label", &canvas.transform());
  UiRect& labelRect = label.AddComponent<UiRect>();
  labelRect.anchorMin = labelRect.anchorMax = {0, 0};
  labelRect.anchoredPosition = {1500, 300};
  label.AddComponent<Text>();  // labels let presses through
  const core::Vector2 overPanel = UiTestDriver::CenterOf(panel);
  const core::Vector2 overLabel = UiTestDriver::CenterOf(label);
  EventSystem& ui = engine().ui();

  EXPECT_TRUE(ui.IsPointerOverUI(overPanel));
  EXPECT_FALSE(ui.IsPointerOverUI(overLabel));
  EXPECT_FALSE(ui.IsPointerOverUI({1200, 700}));
  script().PointerMove(overPanel);
  Frame();
  EXPECT_TRUE(ui.IsPointerOverUI());
  panel.SetActive(false);
  EXPECT_FALSE(ui.IsPointerOverUI());
  panel.SetActive(true);
  canvas.GetComponent<Canvas>()->SetEnabled(false);  // the canvas leaves the event system
  EXPECT_FALSE(ui.IsPointerOverUI());
}

TEST_F(UiTest, FillTweenStartsFromTheCurrentFillAndCompletesOnce) {
  GameObject& canvas = MakeCanvas();
  Image& bar = *MakeWidget(canvas, "ParkingBar", {960, 900}, {800, 40}).GetComponent<Image>();
  bar.type = ImageType::Filled;
  bar.SetFillAmount(0.2f);
  int completions = 0;
  TweenFillAmount(engine(), bar, 1, 2.0, Ease::Linear, [&] { ++completions; });
  world.AdvanceGameTime(1.0);
  EXPECT_NEAR(bar.fillAmount(), 0.6f, 0.02f);
  EXPECT_EQ(completions, 0);
  world.AdvanceGameTime(1.5);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
  EXPECT_EQ(completions, 1);
}

// ---------------------------------------------------------------------------------------
// Shape sprites, without a renderer: what they put where.

float Area(core::Vector2 a, core::Vector2 b, core::Vector2 c) {
  return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

struct RoundedCase {
  float width, height, radius;
};
class RoundedRectTest : public ::testing::TestWithParam<RoundedCase> {};

// A rounded button keeps round corners of the asked radius however long it is, fills its
// rectangle once (no piece drawn twice, which a see-through window would show darker) and
// leaves only the corners out.
TEST_P(RoundedRectTest, FillsItsRectangleOnceWithRoundCorners) {
  const RoundedCase c = GetParam();
  const Rect rect{40, 10, c.width, c.height};
  const std::string name = SpriteShapes::RoundedRect(c.radius, rect.size());
  const SpriteShape* shape = SpriteShapes::Find(name);
  ASSERT_NE(shape, nullptr) << name;
  const float shorter = std::min(c.width, c.height);
  const float radius = shorter * static_cast<float>(std::stoi(name.substr(7))) / 100.0f;
  // In whole percents of the shorter side, and never so large that the corners meet.
  EXPECT_NEAR(radius, std::min(c.radius, shorter * 0.49f), shorter * 0.005f + 0.01f) << name;

  float area = 0;
  for (const SpriteShape::Triangle& t : shape->triangles) {
    const core::Vector2 a = shape->Place(t.a, rect, 0), b = shape->Place(t.b, rect, 0), d = shape->Place(t.c, rect, 0);
    area += Area(a, b, d);
    for (core::Vector2 p : {a, b, d}) {
      // Outside the corners' squares a point may lie anywhere in the rectangle; inside
      // one, it lies within the radius of the corner's centre.
      const float cx = std::clamp(p.x, rect.x + radius, rect.xMax() - radius);
      const float cy = std::clamp(p.y, rect.y + radius, rect.yMax() - radius);
      EXPECT_LE(core::Vector2::Distance(p, {cx, cy}), radius * 1.001f + 1e-3f) << name << " spills at a corner";
      EXPECT_TRUE(p.x >= rect.x - 1e-3f && p.x <= rect.xMax() + 1e-3f && p.y >= rect.y - 1e-3f &&
                  p.y <= rect.yMax() + 1e-3f);
    }
  }
  // Each quarter circle is drawn as a fan of 15-degree slices.
  const float fan = 4 * 6 * 0.5f * radius * radius * std::sin(15.0f * core::Mathf::Deg2Rad);
  EXPECT_NEAR(area, c.width * c.height - 4 * radius * radius + fan, c.width * c.height * 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundedRectTest,
                         ::testing::Values(RoundedCase{240, 110, 26}, RoundedCase{110, 110, 26},
                                           RoundedCase{90, 400, 26}, RoundedCase{900, 60, 12},
                                           RoundedCase{1000, 110, 44}, RoundedCase{100, 60, 80}));

// Each icon the theme shows has a shape of its own, inside its square and large enough to
// read on a small button; unknown names and radius names out of range draw no shape.
TEST(SpriteShapesTest, EveryIconIsAShapeInsideItsSquare) {
  for (const char* name : {"SteeringWheel", "Arrow", "Pause", "Cog", "Camera", "Skip", "Home", "Replay", "Next", "Lock",
                           "Coin", "Star", "Close", "Heart"}) {
    const SpriteShape* shape = SpriteShapes::Find(name);
    ASSERT_NE(shape, nullptr) << name;
    EXPECT_FALSE(shape->stretches) << name << " must keep its proportions";
    float area = 0;
    for (const SpriteShape::Triangle& t : shape->triangles) {
      area += Area(t.a, t.b, t.c);
      for (core::Vector2 p : {t.a, t.b, t.c})
        EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << name << " leaves its square";
    }
    EXPECT_GT(area, 0.15f) << name << " is too thin to read";
  }
  for (const char* name : {"", "Rounded", "Rounded0", "Rounded50", "Rounded12x", "NoSuchShape"})
    EXPECT_EQ(SpriteShapes::Find(name), nullptr) << name;
}

// A broken heart's two sides together are the whole heart, cut once: no piece lost, none
// drawn twice, each side on its own side of the crack.
TEST(SpriteShapesTest, TheHeartsTwoBrokenSidesMakeTheWholeHeart) {
  auto areaOf = [](const SpriteShape& shape) {
    float area = 0;
    for (const SpriteShape::Triangle& t : shape.triangles) area += Area(t.a, t.b, t.c);
    return area;
  };
  const SpriteShape* left = SpriteShapes::Find("HeartLeft");
  const SpriteShape* right = SpriteShapes::Find("HeartRight");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_NEAR(areaOf(*left) + areaOf(*right), areaOf(*SpriteShapes::Find("Heart")), 1e-4f);
  EXPECT_GT(areaOf(*left), 0.3f * areaOf(*right)) << "the crack runs near the middle";
  for (const SpriteShape::Triangle& t : left->triangles) {
    for (core::Vector2 p : {t.a, t.b, t.c}) EXPECT_LE(p.x, 0.58f);
  }
  for (const SpriteShape::Triangle& t : right->triangles) {
    for (core::Vector2 p : {t.a, t.b, t.c}) EXPECT_GE(p.x, 0.41f);
  }
}

}  // namespace
}  // namespace platform
