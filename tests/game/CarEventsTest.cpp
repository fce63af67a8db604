#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/testing/TestWorld.h"
#include "vehicle/SimpleCarController.h"

using platform::TestWorld;

namespace {

using Event = core::Event<>;

struct CarEventsFixture : ::testing::Test {
  TestWorld world;

  SimpleCarController& MakeCar(const std::string& name) {
    return world.engine().CreateObject(name).AddComponent<SimpleCarController>();
  }

  static std::vector<Event*> AllEvents() {
    return {&SimpleCarController::OnApplyAccel, &SimpleCarController::OnStopAccel,
            &SimpleCarController::OnApplyBreak, &SimpleCarController::OnStopBreak,
            &SimpleCarController::ToggleGear,   &SimpleCarController::OnRevive};
  }
};

TEST_F(CarEventsFixture, RaisingBeforeACarExistsDoesNothing) {
  for (Event* event : AllEvents()) {
    EXPECT_TRUE(event->Empty());
    event->Raise();
  }
}

TEST_F(CarEventsFixture, DisabledAndEnabledAgainSubscribesOnce) {
  SimpleCarController& car = MakeCar("car");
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
  EXPECT_TRUE(world.Logged("break forece should true"));
}

TEST_F(CarEventsFixture, TwoCarsBothHearAndTheLastStartedIsTheInstance) {
  SimpleCarController& first = MakeCar("first");
  world.RunFrame();
  SimpleCarController& second = MakeCar("second");
  world.RunFrame();
  EXPECT_EQ(SimpleCarController::instance.get(), &second);

  SimpleCarController::ToggleGear.Raise();
  EXPECT_FALSE(first.IsForwardGear());
  EXPECT_FALSE(second.IsForwardGear());

  world.engine().Destroy(second.gameObject());
  world.RunFrame();
  EXPECT_EQ(SimpleCarController::ToggleGear.Count(), 1u) << "a removed car leaves the events";
  EXPECT_FALSE(SimpleCarController::instance) << "the stale instance reads as gone, not dangling";
}

}  // namespace
