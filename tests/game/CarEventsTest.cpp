/*
 * Checks that the car's static events reach the enabled cars and no others, by counting
 * subscribers while cars are missing, switched off and on, added and destroyed. AllEvents lets the
 * tests go through the six events in one loop, so a subscription forgotten on one of them shows.
 * The events outlive each test's world, so a car that stayed subscribed would upset the counts of
 * the next test.
 */
#include <gtest/gtest.h>

#include "tests/game/CarTestRig.h"

namespace {

using Event = core::Event<>;

std::vector<Event*> AllEvents() {
  return {&SimpleCarController::OnApplyAccel, &SimpleCarController::OnStopAccel, &SimpleCarController::OnApplyBreak,
          &SimpleCarController::OnStopBreak,  &SimpleCarController::ToggleGear,  &SimpleCarController::OnRevive};
}

TEST(CarEvents, RaisingBeforeACarExistsDoesNothing) {
  platform::TestWorld world;
  for (Event* event : AllEvents()) {
    EXPECT_TRUE(event->Empty());
    event->Raise();
  }
}

TEST(CarEvents, DisabledAndEnabledAgainSubscribesOnce) {
  CarTestRig rig;
  SimpleCarController& car = *rig.car;
  for (Event* event : AllEvents()) EXPECT_EQ(event->Count(), 1u);
  car.SetEnabled(false);
  for (Event* event : AllEvents()) EXPECT_EQ(event->Count(), 0u);
  car.SetEnabled(true);
  for (Event* event : AllEvents()) EXPECT_EQ(event->Count(), 1u);

  SimpleCarController::OnApplyAccel.Raise();
  EXPECT_TRUE(car.gasAccel);
  SimpleCarController::OnApplyBreak.Raise();
  EXPECT_TRUE(car.breakF);
  EXPECT_FALSE(car.gasAccel) << "braking wins over the gas";
}

TEST(CarEvents, TwoCarsBothHearAndTheLastStartedIsTheInstance) {
  CarTestRig rig;
  SimpleCarController& first = *rig.car;
  SimpleCarController& second = rig.AddCar(1, 5);
  // The second car becomes the instance only once it has started, which takes a frame.
  rig.world.RunFrame();
  EXPECT_EQ(SimpleCarController::instance.get(), &second);

  SimpleCarController::ToggleGear.Raise();
  EXPECT_FALSE(first.IsForwardGear());
  EXPECT_FALSE(second.IsForwardGear());

  rig.world.engine().Destroy(second.gameObject());
  rig.world.RunFrame();
  EXPECT_EQ(SimpleCarController::ToggleGear.Count(), 1u) << "a removed car leaves the events";
  EXPECT_FALSE(SimpleCarController::instance) << "the stale instance reads as gone, not dangling";
}

}  // namespace
