#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"

namespace core {
namespace {

std::vector<std::string>* gLog = nullptr;
void FreeA() { gLog->push_back("freeA"); }
void FreeB() { gLog->push_back("freeB"); }

// Subscribers that write their name into a shared log, so the calling order is visible.
struct Listener {
  std::string name;
  std::vector<std::string>* log;
  void Handle() { log->push_back(name); }
  void Other() { log->push_back(name + ".other"); }
  void Inspect() const { log->push_back(name + ".const"); }
};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }

  // The log of one raise, cleared for the next.
  std::vector<std::string> RaiseAndTake() {
    event.Raise();
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
  }
  Action Hook(Listener& l) { return {&l, &Listener::Handle}; }

  using Log = std::vector<std::string>;
  Log log;
  Listener a{"a", &log}, b{"b", &log}, c{"c", &log};
  ActionEvent event;
};

TEST_F(EventTest, CallbacksCompareByTargetAndMethod) {
  EXPECT_EQ(Hook(a), Hook(a));  // Made separately, same object and method.
  EXPECT_FALSE(Hook(a) == Hook(b));
  EXPECT_FALSE(Hook(a) == (Action{&a, &Listener::Other}));
  EXPECT_EQ(Action{&FreeA}, Action{&FreeA});
  EXPECT_FALSE(Action{&FreeA} == Action{&FreeB});
  const Action lambda = Action::FromLambda([] {});
  const Action copy = lambda;
  EXPECT_EQ(lambda, copy);
  EXPECT_FALSE(lambda == Action::FromLambda([] {}));
  EXPECT_FALSE(lambda == Action{&FreeA});

  const Listener& constA = a;
  Action{&constA, &Listener::Inspect}();
  EXPECT_EQ(log, (Log{"a.const"}));

  // A base-class method reached through the derived object is still the same subscription.
  struct Derived : Listener {};
  Derived d{{"d", &log}};
  EXPECT_EQ((Action{&d, &Listener::Handle}), (Action{static_cast<Listener*>(&d), &Listener::Handle}));
}

TEST_F(EventTest, RaisesInOrderOncePerAddition) {
  event.Raise();  // Nobody subscribed: nothing happens.
  EXPECT_TRUE(event.Empty());
  event += Hook(a);
  event.Add(&FreeA);
  event += Hook(b);
  event += Hook(a);
  EXPECT_EQ(event.Count(), 4u);
  EXPECT_EQ(RaiseAndTake(), (Log{"a", "freeA", "b", "a"}));
}

TEST_F(EventTest, RemoveTakesOutTheMostRecentEqualOne) {
  event += Hook(a);
  event += Hook(b);
  event += Hook(a);
  event -= Hook(a);
  EXPECT_EQ(RaiseAndTake(), (Log{"a", "b"}));  // Not {"b", "a"}: the last one went.
  event -= Hook(c);                            // Absent: nothing changes.
  event -= Action::FromLambda([] {});
  EXPECT_EQ(event.Count(), 2u);
  event -= Hook(a);
  event -= Hook(a);  // Already gone.
  EXPECT_EQ(RaiseAndTake(), (Log{"b"}));

  const Action lambda = Action::FromLambda([this] { log.push_back("lambda"); });
  event += lambda;
  event -= Hook(b);
  EXPECT_EQ(RaiseAndTake(), (Log{"lambda"}));
  event -= lambda;
  EXPECT_TRUE(event.Empty());
}

TEST_F(EventTest, HandlerCanRemoveItselfAndLaterOnes) {
  Action self;
  self = Action::FromLambda([&] {
    log.push_back("self");
    event -= self;
    event -= Hook(c);  // Not reached yet in this raise: must not be called.
  });
  event += self;
  event += Hook(b);
  event += Hook(c);
  EXPECT_EQ(RaiseAndTake(), (Log{"self", "b"}));
  EXPECT_EQ(event.Count(), 1u);
  EXPECT_EQ(RaiseAndTake(), (Log{"b"}));
}

TEST_F(EventTest, HandlerCanClearTheList) {
  event += Action::FromLambda([&] {
    log.push_back("clear");
    event.Clear();
  });
  event += Hook(b);
  EXPECT_EQ(RaiseAndTake(), (Log{"clear"}));
  EXPECT_TRUE(event.Empty());
  event += Hook(c);
  EXPECT_EQ(RaiseAndTake(), (Log{"c"}));
}

TEST_F(EventTest, CallbacksAddedDuringARaiseWaitForTheNext) {
  // Adding many at once makes the list reallocate under the running raise.
  event += Action::FromLambda([&] {
    log.push_back("adder");
    for (int i = 0; i < 64; ++i) event += Hook(c);
  });
  event += Hook(b);
  EXPECT_EQ(RaiseAndTake(), (Log{"adder", "b"}));
  EXPECT_EQ(event.Count(), 66u);
  const Log second = RaiseAndTake();
  ASSERT_EQ(second.size(), 66u);  // adder, b and the 64 added last time, not this time.
  EXPECT_EQ(second[0], "adder");
  EXPECT_EQ(second[1], "b");
  EXPECT_EQ(second.back(), "c");
}

TEST_F(EventTest, NestedRaiseKeepsTheOuterRaiseOnTrack) {
  int depth = 0;
  event += Action::FromLambda([&] {
    log.push_back("outer-or-inner");
    if (depth++ == 0) event.Raise();
    --depth;
  });
  Action once;
  once = Action::FromLambda([&] {
    log.push_back("once");
    event -= once;
  });
  event += once;
  event += Hook(c);
  // The inner raise runs everything; "once" leaves during it and the outer raise skips it.
  // Were the list compacted when the inner raise ended, the outer one would lose its place.
  EXPECT_EQ(RaiseAndTake(), (Log{"outer-or-inner", "outer-or-inner", "once", "c", "c"}));
  EXPECT_EQ(event.Count(), 2u);
  EXPECT_EQ(RaiseAndTake(), (Log{"outer-or-inner", "outer-or-inner", "c", "c"}));
}

TEST(Event, PassesArgumentsToEveryCallback) {
  Event<int, const std::string&> event;
  std::vector<std::string> seen;
  event += Callback<int, const std::string&>::FromLambda(
      [&](int n, const std::string& s) { seen.push_back(s + std::to_string(n)); });
  event += Callback<int, const std::string&>::FromLambda(
      [&](int n, const std::string& s) { seen.push_back(std::to_string(n) + s); });
  event.Invoke(7, "x");
  EXPECT_EQ(seen, (std::vector<std::string>{"x7", "7x"}));
}

}  // namespace
}  // namespace core
