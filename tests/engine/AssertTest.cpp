/*
 * Checks that wrong use of the core and platform API is stopped with a message naming the mistake.
 * A table of calls runs under an assert handler that throws, so each message can be caught and
 * compared in the same process. The death tests cover what throwing cannot show: the default
 * handler, and one that merely returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "core/Assert.h"
#include "core/Event.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SceneTable.h"
#include "platform/input/Input.h"
#include "platform/testing/TestWorld.h"
#include "platform/testing/ThrowingAssertHandler.h"

namespace {

struct RefusedCall {
  const char* name;
  // Makes the one wrong call. It gets a fresh world and may ignore it.
  std::function<void(platform::TestWorld&)> call;
  const char* message;
};
// GoogleTest finds this by its argument's type and prints the case's name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const RefusedCall& c, std::ostream* out) { *out << c.name; }

class RefusedCallTable : public ::testing::TestWithParam<RefusedCall> {};

TEST_P(RefusedCallTable, IsStoppedWithWhatTheCallerDidWrong) {
  // Declared before the world, so it is still in place while the world is destroyed.
  const platform::ThrowingAssertHandler throwing;
  platform::TestWorld world;
  try {
    GetParam().call(world);
    // Reached only if the call returned, which means the check let the mistake pass.
    FAIL() << "the call went through";
  } catch (const std::logic_error& refused) {
    // The whole message is compared, so rewording a check means changing its row in the table too.
    EXPECT_STREQ(refused.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedCallTable,
    ::testing::Values(
        // A handle outliving its object: without the check, a read through a null pointer.
        RefusedCall{"RefToARemovedObject",
                    [](platform::TestWorld& world) {
                      platform::GameObject& cone = world.engine().CreateObject("Cone");
                      const platform::Ref<platform::GameObject> ref(cone);
                      world.engine().Destroy(cone);
                      // The handle was taken while the cone existed; the frame lets the removal
                      // finish before it is read.
                      world.RunFrame();
                      (void)ref->name();
                    },
                    "an empty Ref, or one to a removed object, was dereferenced; check it first"},
        RefusedCall{"EmptyRef", [](platform::TestWorld&) { (void)platform::Ref<platform::GameObject>()->name(); },
                    "an empty Ref, or one to a removed object, was dereferenced; check it first"},
        RefusedCall{"TouchWithNoFingerDown",
                    [](platform::TestWorld& world) { (void)world.engine().input().GetTouch(0); },
                    "GetTouch was asked for a touch index outside 0 to touchCount() - 1"},
        RefusedCall{"EmptyCallbackCalled", [](platform::TestWorld&) { core::Callback<>()(); },
                    "an empty Callback was called; check it first"},
        RefusedCall{"EmptyCallbackAdded", [](platform::TestWorld&) { core::Event<>().Add(core::Callback<>()); },
                    "an empty Callback was added to an event"},
        RefusedCall{
            "NegativeBuildIndex",
            [](platform::TestWorld&) { platform::SceneTable().Register(-1, "Nowhere", [](platform::Engine&) {}); },
            "a scene was registered with a negative build index; build indices start at 0"}),
    [](const ::testing::TestParamInfo<RefusedCall>& info) { return std::string(info.param.name); });

// With no handler installed the game stops at once and says where and why.
TEST(AssertDeathTest, TheDefaultHandlerNamesThePlaceAndTheMistakeAndStops) {
  // The line number is left to a pattern so edits to the header do not break the test, but the
  // text of the failed check must match.
  EXPECT_DEATH(core::Callback<>()(),
               "Callback.h:[0-9]+: an empty Callback was called; check it first "
               "\\(failed check: invoke_ != nullptr\\)");
}

// A handler that only looks and returns cannot send the caller on into the fault.
TEST(AssertDeathTest, AHandlerThatReturnsStillStops) {
  // The handler is installed inside the statement, which runs in a child process, so it does not
  // reach the other tests.
  EXPECT_DEATH(
      {
        core::SetAssertHandler([](const core::AssertFailure&) {});
        (void)platform::Ref<platform::GameObject>()->name();
      },
      "an empty Ref, or one to a removed object, was dereferenced");
}

}  // namespace
