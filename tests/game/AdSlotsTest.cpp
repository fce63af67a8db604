// The slot controllers on the stand-in network, driven through the coordinator as the
// screens drive them, with the player watching, leaving and closing the overlays.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/AdRig.h"

namespace {

using platform::AdFormat;
using platform::AdOutcome;

// Each test calls Make itself before it touches the slots, so it can choose which of the first
// requests go wrong. The rig is built on a reference to the world, which is why it is released
// before the world both here and in Make.
class AdSlotsTest : public ::testing::Test {
 protected:
  /// A world whose ads have started up, the requests of `script` decided first.
  void Make(std::vector<std::pair<AdFormat, AdOutcome>> script = {}) {
    // Make can run more than once in one test, as the loop over the formats that fail to open
    // does. Dropping the old rig and then the old world gives each call an empty log and a new
    // network, so the counts start again from zero.
    rig.reset();
    world.reset();
    platform::EngineConfig config;
    config.ads = AdRig::Network();
    world = std::make_unique<platform::TestWorld>(std::move(config));
    rig = std::make_unique<AdRig>(*world, true, false);
    // The outcomes go in before StartUp because starting up sends the first load requests. An
    // outcome scripted afterwards would miss them and fall to a later request.
    for (const auto& [format, outcome] : script) rig->network.Script(format, outcome);
    rig->StartUp();
  }
  void TearDown() override {
    rig.reset();
    world.reset();
  }

  int Logged(std::string_view line) const { return world->CountLogged(line); }
  // Compares only the beginning of each line, for messages that end in a response, error or reward
  // text that the test does not pin.
  bool LoggedStart(std::string_view start) const {
    for (const std::string& line : world->logLines()) {
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  }
  GoogleAdMobController& ads() const { return *rig->coordinator; }

  std::unique_ptr<platform::TestWorld> world;
  std::unique_ptr<AdRig> rig;
};

TEST_F(AdSlotsTest, BannersLoadHiddenAndShowWhereTheScreensAsk) {
  Make();
  ASSERT_NE(rig->banner().bannerView(), nullptr);
  ASSERT_NE(rig->rect().bannerView(), nullptr);
  EXPECT_TRUE(LoggedStart("Banner view loaded an ad with response : "));
  EXPECT_EQ(rig->banner().bannerView()->size(), platform::AdSize::Banner());
  EXPECT_EQ(rig->rect().bannerView()->size(), platform::AdSize::MediumRectangle());
  EXPECT_FALSE(rig->BannerShown() || rig->RectShown()) << "loaded hidden";

  ads().ShowAdmobBanner();
  EXPECT_TRUE(rig->BannerShown());
  EXPECT_EQ(rig->banner().bannerView()->position(), platform::AdPosition::Top);
  ads().ShowTopRightBannerAd();
  EXPECT_EQ(rig->banner().bannerView()->position(), platform::AdPosition::TopRight) << "moved";
  ads().ShowRectBannerAd();
  EXPECT_TRUE(rig->RectShown());
  EXPECT_EQ(rig->rect().bannerView()->position(), platform::AdPosition::BottomLeft);
  ads().HideAdmobBanner();
  ads().HideRectBannerAd();
  EXPECT_FALSE(rig->BannerShown() || rig->RectShown());
  // One line for each of the three show calls: the top banner, its move to the top right, and the
  // rectangle. Moving a banner that is already visible counts as a show.
  EXPECT_EQ(Logged("Showing banner view."), 3);
  EXPECT_EQ(Logged("Hiding banner view."), 2) << "a load hides without a word";

  rig->banner().DestroyAd();
  EXPECT_EQ(Logged("Destroying banner view."), 1);
  // The earlier count of 3 must stand, which shows that the call stopped before its log line and
  // did not build a new banner.
  ads().ShowAdmobBanner();  // nothing without a banner
  EXPECT_EQ(Logged("Showing banner view."), 3);
}

TEST_F(AdSlotsTest, TwoInterstitialShowsBeforeACloseRunOnlyTheFirstCallback) {
  Make();
  int first = 0, second = 0;
  ads().ShowInterstitialAd([&] { ++first; });
  // The first show has used up the loaded ad, so this one is refused. The refusal must also leave
  // the stored callback alone: if it were overwritten here, the close below would run the second
  // callback and not the first.
  ads().ShowInterstitialAd([&] { ++second; });
  EXPECT_EQ(Logged("Showing interstitial ad."), 1);
  EXPECT_EQ(Logged("Interstitial ad is not ready yet."), 1);
  ASSERT_TRUE(rig->WatchToTheEndAndClose());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Logged("Interstitial ad full screen content closed."), 1);
  // One load from start-up and one requested by the close. The new ad is not there at once, so the
  // rig lets it arrive before the slot is asked whether it is loaded.
  EXPECT_EQ(Logged("Loading interstitial ad."), 2) << "the next one is asked for";
  rig->LetTheNextAdLoad();
  EXPECT_TRUE(rig->interstitial().IsInterLoaded());
}

TEST_F(AdSlotsTest, TheCloseCallbackStaysUntilALaterShowReplacesIt) {
  Make();
  int first = 0, second = 0;
  ads().ShowInterstitialAd([&] { ++first; });
  ASSERT_TRUE(rig->WatchToTheEndAndClose());
  EXPECT_TRUE(static_cast<bool>(rig->interstitial().handleInterstialClosed)) << "kept after the close";
  rig->LetTheNextAdLoad();
  // Unlike a show that is refused, this one finds a loaded ad and is accepted, so its callback
  // takes the place of the kept one.
  ads().ShowInterstitialAd([&] { ++second; });
  ASSERT_TRUE(rig->WatchToTheEndAndClose());
  EXPECT_EQ(first, 1) << "replaced: the first runs no more";
  EXPECT_EQ(second, 1);
}

TEST_F(AdSlotsTest, AFailureToOpenLeavesTheSlotEmptyForTheRun) {
  struct Case {
    AdFormat format;
    const char* error;
    const char* loading;
  };
  for (const Case& c : {Case{AdFormat::Interstitial, "Interstitial ad failed to open full screen content with error : ",
                             "Loading interstitial ad."},
                        Case{AdFormat::Rewarded,
                             "Rewarded ad failed to open full screen content with error : ", "Loading rewarded ad."}}) {
    SCOPED_TRACE(c.loading);
    // A new world for each format, so the single loading line expected below belongs to this case
    // alone.
    Make({{c.format, AdOutcome::FailToOpen}});
    int callbacks = 0;
    if (c.format == AdFormat::Interstitial) {
      ads().ShowInterstitialAd([&] { ++callbacks; });
    } else {
      ads().ShowRewardedAd([&] { ++callbacks; });
    }
    // Gives the failure time to arrive, and gives a reload time to show up in the log if one were
    // requested.
    world->AdvanceRealTime(3);
    EXPECT_TRUE(LoggedStart(c.error));
    EXPECT_FALSE(rig->FullScreenShowing());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Logged(c.loading), 1) << "no reload";
    // The format test limits each check to the slot under test. In the rewarded case the
    // interstitial may well be loaded, and the second half of the condition then keeps this line
    // from failing.
    EXPECT_FALSE(rig->interstitial().IsInterLoaded() && c.format == AdFormat::Interstitial);
    EXPECT_FALSE(rig->rewarded().IsRewardedLoaded() && c.format == AdFormat::Rewarded);
  }
}

TEST_F(AdSlotsTest, AFailedLoadIsLoggedAndNotRetried) {
  Make({{AdFormat::Interstitial, AdOutcome::NoFill},
        {AdFormat::Rewarded, AdOutcome::LoadError},
        {AdFormat::Banner, AdOutcome::NoFill}});
  world->AdvanceRealTime(3);
  EXPECT_TRUE(LoggedStart("Interstitial ad failed to load an ad with error : "));
  EXPECT_TRUE(LoggedStart("Rewarded ad failed to load an ad with error : "));
  EXPECT_TRUE(LoggedStart("Banner view failed to load an ad with error : "));
  EXPECT_EQ(Logged("Loading interstitial ad."), 1);
  EXPECT_EQ(Logged("Loading rewarded ad."), 1);
  // The banner and the rectangle log the same text, so two lines mean one request from each and no
  // retry.
  EXPECT_EQ(Logged("Loading banner ad."), 2);
  // One interstitial, one rewarded and two banner requests. A retry by any slot within the 3
  // seconds would raise this above four.
  EXPECT_EQ(rig->network.requests().size(), 4u);
}

TEST_F(AdSlotsTest, AVideoLeftBeforeItsRewardGrantsNothingAndTheNextOneLoads) {
  Make({{AdFormat::Rewarded, AdOutcome::LeaveBeforeReward}});
  int rewards = 0;
  ads().ShowRewardedAd([&] { ++rewards; });
  ASSERT_TRUE(rig->FullScreenShowing());
  ASSERT_TRUE(rig->LeaveVideo());
  // Waits twice the length of the video, so a reward still timed to its end would have been
  // granted by now.
  world->AdvanceRealTime(AdRig::kVideoSeconds * 2);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Logged("Rewarded ad full screen content closed."), 1);
  EXPECT_FALSE(LoggedStart("Rewarded ad granted a reward: "));
  EXPECT_EQ(Logged("Loading rewarded ad."), 2) << "the next video is asked for all the same";
  ASSERT_TRUE(rig->rewarded().IsRewardedLoaded());

  // The script held one outcome and the first video used it, so this one plays normally. The count
  // goes from 0 to 1, which shows that the abandoned video did not leave a reward behind to be
  // paid now.
  ads().ShowRewardedAd([&] { ++rewards; });
  ASSERT_TRUE(rig->WatchToTheEndAndClose());
  EXPECT_EQ(rewards, 1) << "once for the watched one";
  EXPECT_TRUE(LoggedStart("Rewarded ad granted a reward: "));
}

TEST_F(AdSlotsTest, ResultsForSlotsThatAreGoneAreDropped) {
  Make();
  int rewards = 0;
  ads().ShowRewardedAd([&] { ++rewards; });
  world->RunFrame();
  rig->interstitial().LoadAd();  // a fresh request, still out when the slots go
  // Start-up has already logged its own interstitial load, so only lines added after this point
  // may be searched for a late result.
  const int loadedBefore = static_cast<int>(world->logLines().size());
  // The slots' object goes while the video plays and the load is out: nothing may reach them.
  world->engine().Destroy(*rig->object);
  world->RunFrame();
  world->AdvanceRealTime(AdRig::kVideoSeconds * 2);
  // The overlay may or may not still be on screen once its slot is gone. If its close button is
  // there it is pressed, so that the closing path is tried as well.
  if (platform::GameObject* close = rig->Find("AdCloseButton")) world->Press(*close);
  world->AdvanceRealTime(1);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(Logged("Rewarded ad full screen content closed."), 0);
  for (std::size_t i = static_cast<std::size_t>(loadedBefore); i < world->logLines().size(); ++i) {
    // A search from the end that is limited to position 0 can match only at the start of the line,
    // so npos means that the line does not begin with this text.
    EXPECT_EQ(world->logLines()[i].rfind("Interstitial ad loaded", 0), std::string::npos) << world->logLines()[i];
  }
}

}  // namespace
