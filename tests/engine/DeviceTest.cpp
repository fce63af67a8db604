/*
 * Checks which links the device services let out of the game, how they keep settings and pass on a
 * quit, and which texture level is sent first. Links are judged by UrlPolicy, tested first as a
 * plain table and then through OpenURL on the headless and desktop services, where a refusal
 * returns false. LogCapture takes over the process-wide log sink, so it has to exist before the
 * call whose lines a test wants. For textures, Choose picks a level and its size, and Reduce then
 * averages the pixels down to that choice.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/device/DesktopDeviceServices.h"
#include "platform/device/HeadlessDeviceServices.h"
#include "platform/device/UrlPolicy.h"
#include "platform/render/gl/TextureMips.h"

using platform::DeviceServices;
using platform::UrlPolicy;
using platform::UrlRefusal;

namespace {

/// Collects log lines for the length of a test.
struct LogCapture {
  // Must be declared before `previous`, whose initialiser installs a sink that writes into this
  // list.
  std::vector<std::string> lines;
  platform::Log::Sink previous =
      platform::Log::SetSink([this](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
  // Puts the old sink back even when an ASSERT leaves the test early. The installed sink points at
  // this object, so a capture must not be copied or moved.
  ~LogCapture() { platform::Log::SetSink(std::move(previous)); }
  bool Has(std::string_view part) const {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

// ---------------------------------------------------------------------------------------
// Which links may leave the game.

struct UrlCase {
  const char* name;  ///< the test's name: the links themselves hold tabs, quotes and shell text
  const char* url;
  UrlRefusal expected;
};
// The quotes make an empty link, or one with spaces at its ends, visible in a failure.
void PrintTo(const UrlCase& c, std::ostream* out) { *out << '"' << c.url << '"'; }
std::string UrlCaseName(const ::testing::TestParamInfo<UrlCase>& info) { return info.param.name; }

class UrlPolicyTable : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlPolicyTable, ChecksEveryLinkBeforeItLeaves) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(UrlPolicy::Check(c.url), c.expected) << c.url;
}

// Several links have more than one fault, and the expected reason fixes the order of the checks:
// javascript:alert(1) has no host either, but is refused for its scheme. In the IPv6 link the
// colons inside the brackets belong to the address, and the port follows the bracket. Text before
// an @ is a user name, so the real host of the good.com link is evil.com. Ports end at 65535,
// which 99999 exceeds.
INSTANTIATE_TEST_SUITE_P(
    Links, UrlPolicyTable,
    ::testing::Values(
        // The game's own links.
        UrlCase{"PlayStoreLink", "https://play.google.com/store/apps/details?id=com.quellstone.carparking",
                UrlRefusal::None},
        UrlCase{"MarketLink", "market://details?id=com.quellstone.carparking&referrer=utm_source_quellstone",
                UrlRefusal::None},
        UrlCase{"PlainHttp", "http://example.com", UrlRefusal::None},
        UrlCase{"UpperCaseSchemeWithPort", "HTTPS://Example.COM:8443/a#top", UrlRefusal::None},
        UrlCase{"Ipv6Host", "https://[2001:db8::1]:443/", UrlRefusal::None},
        // No shell ever reads the link, so what a shell would run is just text.
        UrlCase{"ShellTextIsJustText", "https://example.com/?q=$(reboot);ls|cat&x=`id`>out'\"", UrlRefusal::None},
        // Refused.
        UrlCase{"Empty", "", UrlRefusal::Empty},
        UrlCase{"JavascriptScheme", "javascript:alert(1)", UrlRefusal::SchemeNotAllowed},
        UrlCase{"FileScheme", "file:///etc/passwd", UrlRefusal::SchemeNotAllowed},
        UrlCase{"IntentScheme", "intent://scan/#Intent;scheme=zxing;end", UrlRefusal::SchemeNotAllowed},
        UrlCase{"PathOnly", "/store/apps/details?id=x", UrlRefusal::NotAbsolute},
        UrlCase{"NoScheme", "play.google.com/store", UrlRefusal::NotAbsolute},
        UrlCase{"LeadingDash", "-https://example.com", UrlRefusal::NotAbsolute},  // would read as an option
        UrlCase{"Space", "https://example.com/a b", UrlRefusal::BadCharacter},
        UrlCase{"LineBreak", "https://example.com/\nrm -rf ~", UrlRefusal::BadCharacter},
        UrlCase{"Tab", "https://example.com/\t", UrlRefusal::BadCharacter},
        UrlCase{"NonAsciiHost", "https://exa\xc3\xa9mple.com/", UrlRefusal::BadCharacter},
        UrlCase{"SchemeWithoutSlashes", "https:example.com", UrlRefusal::NoHost},
        UrlCase{"NothingAfterScheme", "https://", UrlRefusal::NoHost},
        UrlCase{"EmptyHostBeforePath", "https:///path", UrlRefusal::NoHost},
        UrlCase{"PortWithoutHost", "https://:443/", UrlRefusal::NoHost},
        UrlCase{"UserBeforeHost", "https://good.com@evil.com/", UrlRefusal::BadHost},
        UrlCase{"PortPastRange", "https://example.com:99999/", UrlRefusal::BadHost},
        UrlCase{"DollarInHost", "https://exa$mple.com/", UrlRefusal::BadHost}),
    UrlCaseName);

TEST(UrlPolicy, RefusesOverlongLinksAndLogsRefusalsSafely) {
  // The prefix alone is 20 characters, so the link is 20 past the limit whatever kMaxLength is.
  EXPECT_EQ(UrlPolicy::Check("https://example.com/" + std::string(UrlPolicy::kMaxLength, 'a')), UrlRefusal::TooLong);
  LogCapture log;
  // Check returns the reason, while Allows gives a yes or no and logs the refusal.
  EXPECT_FALSE(UrlPolicy::Allows("https://x.com/\n[Store] forged line"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << "a link cannot break the log into forged lines";
  // The line break is written as the four characters \x0a, so the entry stays on one line and
  // still shows what the link held.
  EXPECT_TRUE(log.Has("[Device] refused to open the link \"https://x.com/\\x0a[Store] forged line\""));
}

// ---------------------------------------------------------------------------------------
// The headless twin.

TEST(HeadlessDeviceServices, RecordsCallsKeepsSettingsAndOpensOnlyAllowedLinks) {
  LogCapture log;
  platform::HeadlessDeviceServices device;
  int quits = 0;
  device.SetQuitHandler([&quits] { ++quits; });
  device.SetSystemMemorySize(999);
  EXPECT_EQ(device.systemMemorySize(), 999);
  EXPECT_EQ(device.applicationIdentifier(), "com.quellstone.carparking");

  device.SetSleepTimeout(DeviceServices::kNeverSleep);
  device.SetTargetFrameRate(60);
  device.SetGlobalTextureLimit(5);
  // Being negative is not what rules this out, since kNeverSleep is -1 itself. The earlier setting
  // has to survive the bad call.
  device.SetSleepTimeout(-7);
  EXPECT_EQ(device.sleepTimeout(), DeviceServices::kNeverSleep) << "a meaningless timeout is ignored";
  EXPECT_EQ(device.targetFrameRate(), 60);
  // The limit counts halvings, so 2 means a quarter of the width and height.
  EXPECT_EQ(device.globalTextureLimit(), 2) << "clamped to quarter resolution";
  EXPECT_TRUE(log.Has("[Device] texture limit 5 is outside 0..2; using 2"));

  EXPECT_TRUE(device.OpenURL("market://details?id=com.quellstone.carparking"));
  EXPECT_FALSE(device.OpenURL("javascript:alert(1)"));
  device.Quit();
  // Quit does not end the process: it sets this flag and calls the handler, and stopping is left
  // to whoever set the handler.
  EXPECT_TRUE(device.quitRequested());
  EXPECT_EQ(quits, 1);

  EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{"market://details?id=com.quellstone.carparking"}));
  // Calls are recorded with the arguments as given, before clamping or refusal, so 5, -7 and the
  // refused link all appear here. openedUrls above holds just the link that passed.
  EXPECT_EQ(device.calls(),
            (std::vector<std::string>{"SetSleepTimeout(-1)", "SetTargetFrameRate(60)", "SetGlobalTextureLimit(5)",
                                      "SetSleepTimeout(-7)", "OpenURL(market://details?id=com.quellstone.carparking)",
                                      "OpenURL(javascript:alert(1))", "Quit()"}));
}

// ---------------------------------------------------------------------------------------
// The desktop version, with harmless stand-ins for xdg-open.

TEST(DesktopDeviceServices, ReadsMemoryAndHandsAllowedLinksToTheOpener) {
  LogCapture log;
  bool quit = false;
  // The fields are the quit handler, the application identifier and the program that opens links.
  // `true` ignores its arguments and exits with success, so no browser appears.
  platform::DesktopDeviceServices device({[&quit] { quit = true; }, "com.quellstone.carparking", "true"});
  EXPECT_GT(device.systemMemorySize(), 0);
  EXPECT_EQ(device.systemMemorySize(), platform::DesktopDeviceServices::ReadSystemMemoryMB());

  EXPECT_TRUE(device.OpenURL("https://example.com/?a=1;b=$(id)")) << "`true` stands in for xdg-open";
  EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
  EXPECT_TRUE(log.Has("[Device] refused to open the link \"file:///etc/passwd\""));

  device.Quit();
  EXPECT_TRUE(device.quitRequested());
  EXPECT_TRUE(quit) << "Quit reaches the runner's handler";
}

TEST(DesktopDeviceServices, MissingOpenerIsAnErrorNotACrash) {
  LogCapture log;
  // The link itself is allowed, so the false result below can come only from the program that
  // fails to start. The quit handler is left empty because this test never calls Quit.
  platform::DesktopDeviceServices device({{}, "com.quellstone.carparking", "no-such-opener-for-parking-tests"});
  EXPECT_FALSE(device.OpenURL("https://example.com/"));
  EXPECT_TRUE(log.Has("[Device] could not start 'no-such-opener-for-parking-tests' to open a link"));
}

// ---------------------------------------------------------------------------------------
// The texture limit as the drawing backend honours it: which level goes up first.

struct MipCase {
  // `limit` is the number of top levels to skip at most; the level chosen may skip fewer.
  int width, height, limit;
  platform::TextureMips::Base expected;
};

TEST(TextureMips, TheLimitSkipsTopLevelsDownToTheSmallestOne) {
  // The 1024 by 2 texture becomes 512 by 1 after one halving. A second would take the height below
  // one pixel, so one level is skipped although the limit is 2. A negative limit acts like 0.
  const MipCase cases[] = {
      {1024, 1024, 0, {0, 1024, 1024}},  // full size
      {1024, 1024, 1, {1, 512, 512}},    // half
      {1024, 1024, 2, {2, 256, 256}},    // quarter
      {1000, 600, 2, {2, 250, 150}},     // not a power of two: each level rounds down
      {1024, 2, 2, {1, 512, 1}},         // too thin to halve twice: the 1-pixel level stays
      {1, 1, 2, {0, 1, 1}},
      {64, 64, -1, {0, 64, 64}},
  };
  for (const MipCase& c : cases) {
    const platform::TextureMips::Base base = platform::TextureMips::Choose(c.width, c.height, c.limit);
    EXPECT_EQ(base.skipped, c.expected.skipped) << c.width << "x" << c.height << " limit " << c.limit;
    EXPECT_EQ(base.width, c.expected.width) << c.width << "x" << c.height << " limit " << c.limit;
    EXPECT_EQ(base.height, c.expected.height) << c.width << "x" << c.height << " limit " << c.limit;
  }
}

TEST(TextureMips, TheBaseHoldsTheAverageOfThePixelsItStandsFor) {
  // 4 by 2, two channels: a hard edge down the middle, and a ramp in the second channel.
  const std::vector<std::uint8_t> pixels = {0, 0, 0, 40, 255, 80, 255, 120,  //
                                            0, 0, 0, 40, 255, 80, 255, 121};
  // One halving turns 4 by 2 into 2 by 1, so each result pixel covers a block of 2 by 2.
  const auto base = platform::TextureMips::Choose(4, 2, 1);
  ASSERT_EQ(base.width, 2);
  ASSERT_EQ(base.height, 1);
  // Channels are averaged apart. In the second one, the left block gives (0 + 40 + 0 + 40) / 4 =
  // 20, and the right gives (80 + 120 + 80 + 121) / 4 = 100.25, stored as 100. The first channel
  // stays at 0 and 255 because the hard edge falls between the blocks.
  EXPECT_EQ(platform::TextureMips::Reduce(pixels, 4, 2, 2, base), (std::vector<std::uint8_t>{0, 20, 255, 100}));
  // Two halvings leave a single pixel for all 16. Equal input must come out unchanged, so a
  // rounding loss at either step would show as something other than 7.
  const auto quarter = platform::TextureMips::Choose(4, 4, 2);
  const std::vector<std::uint8_t> grey(4 * 4, 7);
  EXPECT_EQ(platform::TextureMips::Reduce(grey, 4, 4, 1, quarter), (std::vector<std::uint8_t>{7}));
}

}  // namespace
