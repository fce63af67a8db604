/*
 * Checks the saved coin balance, the progress defaults and the coin label, with a fresh TestWorld
 * for each test. The tests cross two routes on purpose: they write a raw key such as "coins"
 * through world.store() and read it back through the static helpers, or the reverse, so the
 * spelling of the keys is checked as well. The label tests run frames, because TopBar shows the
 * balance when it starts and shows a later one once onCoinsUpdate is raised.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/Engine.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Text.h"
#include "progression/CashManager.h"
#include "progression/ProgressKeys.h"
#include "progression/SavedProgress.h"
#include "progression/TopBar.h"

using platform::TestWorld;

namespace {

TEST(Wallet, AddAndCreditWorkOnTheSavedBalance) {
  TestWorld world;
  EXPECT_EQ(CashManager::CheckCoins(), 0) << "fresh install";
  CashManager::AddCoins(250);
  EXPECT_EQ(world.store().GetInt("coins"), 250);
  CashManager::AddCoins(6000);
  // CreditCoins takes coins away: 250 + 6000 - 6000 leaves 250, and the 300 taken below gives -50.
  CashManager::CreditCoins(6000);
  EXPECT_EQ(CashManager::CheckCoins(), 250);
  CashManager::CreditCoins(300);
  EXPECT_EQ(CashManager::CheckCoins(), -50) << "no lower bound: the spender checks first";
}

TEST(Wallet, BalanceWrapsLikeA32BitInteger) {
  TestWorld world;
  world.store().SetInt("coins", INT_MAX);
  // Signed overflow is undefined in C++, so a plain int sum would not guarantee this step from
  // 2147483647 to -2147483648; the wallet's arithmetic has to be defined to wrap.
  CashManager::AddCoins(1);
  EXPECT_EQ(CashManager::CheckCoins(), INT_MIN);
  CashManager::CreditCoins(1);
  EXPECT_EQ(CashManager::CheckCoins(), INT_MAX);
}

TEST(ProgressKeys, DefaultsOfAFreshInstall) {
  TestWorld world;
  using namespace ProgressKeys;
  EXPECT_EQ(SavedProgress::Read(CurrentLevel), 0);
  EXPECT_EQ(SavedProgress::Read(MaxUnlockedLevels), 0);
  EXPECT_EQ(SavedProgress::Read(SelectedCar), 0);
  EXPECT_EQ(SavedProgress::Read(CurrentCamera), 0);
  EXPECT_FLOAT_EQ(SavedProgress::Read(Music), 0.2f);
  EXPECT_EQ(SavedProgress::Read(ControlTypeInSettings), 1);
  EXPECT_EQ(SavedProgress::Read(ControlTypeInCar), 0);
  EXPECT_FALSE(SavedProgress::IsCarPurchased(0));
  EXPECT_TRUE(world.store().Entries().empty()) << "reading writes nothing";
}

TEST(ProgressKeys, OnlyExactlyOneMeansOwned) {
  TestWorld world;
  world.store().SetInt("CarPurchased3", 2);
  world.store().SetInt("CarPurchased4", 1);
  EXPECT_FALSE(SavedProgress::IsCarPurchased(3));
  EXPECT_TRUE(SavedProgress::IsCarPurchased(4));
  SavedProgress::SetCarPurchased(3);
  EXPECT_EQ(world.store().GetInt("CarPurchased3"), 1);
}

struct TopBarFixture : ::testing::Test {
  TestWorld world;
  platform::Text* label = nullptr;
  TopBar* bar = nullptr;

  // No frame runs here, so a test can still store a balance before the bar first reads it.
  void SetUp() override {
    world.Build([&](platform::Engine& engine) {
      platform::GameObject& object = engine.CreateObject("TopBar");
      label = &engine.CreateObject("Coins", &object.transform()).AddComponent<platform::Text>();
      bar = &object.AddComponent<TopBar>();
      bar->coinsTxt = label;
    });
  }
};

TEST_F(TopBarFixture, ShowsTheBalanceWhenItStarts) {
  world.store().SetInt("coins", -75);
  world.RunFrame();
  EXPECT_EQ(label->text, "-75");
  CashManager::AddCoins(1000075);
  world.RunFrame();
  EXPECT_EQ(label->text, "-75") << "the wallet does not raise the coin-change event itself";
  TopBar::onCoinsUpdate.Raise();
  EXPECT_EQ(label->text, "1000000") << "plain decimal, no grouping";
}

TEST_F(TopBarFixture, SubscribesOncePerEnable) {
  world.RunFrame();
  EXPECT_EQ(TopBar::onCoinsUpdate.Count(), 1u);
  bar->SetEnabled(false);
  EXPECT_EQ(TopBar::onCoinsUpdate.Count(), 0u);
  bar->SetEnabled(true);
  bar->gameObject().SetActive(false);
  bar->gameObject().SetActive(true);
  EXPECT_EQ(TopBar::onCoinsUpdate.Count(), 1u) << "re-enabling does not subscribe twice";
  world.engine().Destroy(bar->gameObject());
  // The count is read after a frame, so the test does not demand that Destroy unsubscribes at
  // once.
  world.RunFrame();
  EXPECT_EQ(TopBar::onCoinsUpdate.Count(), 0u) << "a removed top bar leaves the event";
}

}  // namespace
