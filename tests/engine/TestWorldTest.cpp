/*
 * Checks that TestWorld can press, hold and release widgets by their object, with a Button
 * reporting clicks and PointerEvents reporting the two halves of a press.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiRect.h"

using platform::GameObject;

namespace {

// Anchoring both corners to the canvas's bottom-left makes the anchored position a plain
// coordinate from there. The Image is what pointer presses land on.
GameObject& MakeWidget(platform::Engine& engine, GameObject& canvas, const char* name, core::Vector2 center) {
  GameObject& object = engine.CreateObject(name, &canvas.transform());
  auto& rect = object.AddComponent<platform::UiRect>();
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.anchoredPosition = center;
  rect.sizeDelta = {200, 200};
  object.AddComponent<platform::Image>();
  return object;
}

// The world presses widgets through the same pointer path a player's finger takes.
TEST(TestWorld, PressesAndHoldsWidgetsLikeAPlayer) {
  platform::TestWorld world;
  platform::Engine& engine = world.engine();
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<platform::Canvas>();
  GameObject& pause = MakeWidget(engine, canvas, "Pause", {1800, 1000});
  // In canvas units Pause spans x 1700 to 1900 and y 900 to 1100, Gas 1600 to 1800 and 100 to 300,
  // so neither covers the other.
  GameObject& gas = MakeWidget(engine, canvas, "Gas", {1700, 200});
  int clicks = 0, gasDown = 0, gasUp = 0;
  pause.AddComponent<platform::Button>().onClick.AddListener([&] { ++clicks; });
  auto& pedal = gas.AddComponent<platform::PointerEvents>();
  pedal.onPointerDown.AddListener([&] { ++gasDown; });
  pedal.onPointerUp.AddListener([&] { ++gasUp; });

  world.Press(pause);
  EXPECT_EQ(clicks, 1);

  // Hold sends only the press, so the matching Release is needed before onPointerUp fires.
  world.Hold(gas);
  world.AdvanceGameTime(1);
  EXPECT_EQ(gasDown, 1);
  EXPECT_EQ(gasUp, 0) << "a held pedal stays down while time passes";
  world.Release(gas);
  EXPECT_EQ(gasUp, 1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
