// The ad settings file: the shipped one, and each way a hand-edited one can go wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdSettings.h"
#include "platform/Log.h"

namespace {

using nlohmann::json;

/// Collects error lines for the length of a case.
class AdSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so TearDown() has to put the earlier one back before the
    // fixture is destroyed. Lines below error level are dropped, not passed on.
    previous_ = platform::Log::SetSink([this](platform::LogLevel level, std::string_view line) {
      if (level == platform::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override { platform::Log::SetSink(previous_); }

  // A valid file whose values differ from the defaults: `testAds` is false, the device id mixes
  // upper and lower case, and the four ids between them use each of `/ - _ : .` as punctuation.
  static json Good() {
    return json::parse(R"({
      "testAds": false,
      "testDeviceId": "0123456789abcdefABCDEF0123456789",
      "production": { "smallBannerId": "a/b", "rectBannerId": "c-d", "interstitialId": "e_f", "rewardedId": "g:h.i" }
    })");
  }

  std::vector<std::string> errors;

 private:
  platform::Log::Sink previous_;
};

TEST_F(AdSettingsFileTest, ShippedSettingsKeepTestAdsOnWithMadeUpIds) {
  const AdSettingsLoad load = AdSettingsFile::LoadShipped();
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_TRUE(load.settings.testAds) << "the desktop build logs";
  EXPECT_EQ(load.settings.testDeviceId.size(), 32u);
  for (const std::string* id : {&load.settings.smallBannerId, &load.settings.rectBannerId,
                                &load.settings.interstitialId, &load.settings.rewardedId}) {
    // `rfind` from position 0 returns 0 exactly when the id starts with the prefix.
    EXPECT_EQ(id->rfind("quellstone-parking/", 0), 0u) << *id;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(AdSettingsFileTest, AGoodFileIsTakenWhole) {
  // The second argument is the name that error lines give the file; nothing is read from disk
  // here.
  const AdSettingsLoad load = AdSettingsFile::Parse(Good().dump(), "ads.json");
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_FALSE(load.settings.testAds);
  EXPECT_EQ(load.settings.testDeviceId, "0123456789abcdefABCDEF0123456789");
  EXPECT_EQ(load.settings.smallBannerId, "a/b");
  EXPECT_EQ(load.settings.rectBannerId, "c-d");
  EXPECT_EQ(load.settings.interstitialId, "e_f");
  EXPECT_EQ(load.settings.rewardedId, "g:h.i");
}

TEST_F(AdSettingsFileTest, EachBadFieldIsOneErrorLineNamingFileAndFieldAndTheDefaultsStay) {
  struct Case {
    const char* pointer;  ///< where to change the good file (JSON pointer)
    json value;           ///< null with `remove`: the key is taken out
    bool remove;
    const char* field;  ///< what the error line must name
  };
  // Each entry breaks one rule, several of them by the smallest step: 129 characters against a
  // limit of 128, or 31 hexadecimal digits followed by a `g`. Misspelt keys such as `testAd` are
  // errors as well, even though the correct key is still there.
  const std::vector<Case> cases = {
      {"/testAds", "yes", false, "testAds must be true or false"},
      {"/testAds", nullptr, true, "testAds is missing"},
      {"/testDeviceId", "0123456789abcdef", false, "testDeviceId must be 32 hexadecimal digits"},
      {"/testDeviceId", "0123456789abcdefABCDEF012345678g", false, "testDeviceId must be 32 hexadecimal digits"},
      {"/testDeviceId", 42, false, "testDeviceId must be a string"},
      {"/production/rewardedId", "", false, "production.rewardedId must be 1 to 128"},
      {"/production/smallBannerId", std::string(129, 'a'), false, "production.smallBannerId must be 1 to 128"},
      {"/production/interstitialId", "has space", false, "production.interstitialId may hold only"},
      {"/production/rectBannerId", "bell\x07", false, "production.rectBannerId may hold only"},
      {"/production/rectBannerId", nullptr, true, "production.rectBannerId is missing"},
      {"/production/rewardedUnit", "x", false, "production.rewardedUnit"},
      {"/production", "units", false, "production must be an object"},
      {"/testAd", true, false, "testAd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Cleared for each entry, so the count of one below belongs to this entry alone.
    errors.clear();
    json file = Good();
    if (c.remove) {
      const json::json_pointer at(c.pointer);
      // A key is erased through its parent: `/production/rectBannerId` splits into `/production`
      // and `rectBannerId`, while the parent of `/testAds` is the whole document.
      file[at.parent_pointer()].erase(at.back());
    } else {
      // Assigning through a pointer creates a key that is not there yet, which is how the unknown
      // keys get into the file.
      file[json::json_pointer(c.pointer)] = c.value;
    }
    // The dump writes the bell character as an escape, so the text is valid JSON and the byte
    // appears only once the value is parsed.
    const AdSettingsLoad load =
        AdSettingsFile::Parse(file.dump(-1, ' ', false, json::error_handler_t::replace), "data/ads.json");
    EXPECT_FALSE(load.ok());
    ASSERT_EQ(errors.size(), 1u);
    // The logged line and the returned error are the same text.
    EXPECT_EQ(errors[0], load.error);
    EXPECT_NE(load.error.find("[Ads] data/ads.json"), std::string::npos) << load.error;
    EXPECT_NE(load.error.find(c.field), std::string::npos) << load.error;
    EXPECT_EQ(load.error.find('\x07'), std::string::npos) << "no raw control byte reaches the log";
    EXPECT_TRUE(load.settings.testAds) << "a bad file never switches production ads on";
    // The file held "a/b" here and false for `testAds`, so an empty id and true show that not even
    // its valid fields were taken over.
    EXPECT_TRUE(load.settings.smallBannerId.empty());
  }
}

TEST_F(AdSettingsFileTest, NotJsonOrMissingIsOneErrorLineToo) {
  EXPECT_FALSE(AdSettingsFile::Parse("{ \"testAds\": ", "ads.json").ok());
  // Valid JSON, but the top level has to be an object.
  EXPECT_FALSE(AdSettingsFile::Parse("[]", "ads.json").ok());
  const AdSettingsLoad missing = AdSettingsFile::Load(std::filesystem::path("/nonexistent/ads.json"));
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("/nonexistent/ads.json"), std::string::npos);
  // Three failed loads with one line each; the fixture is new for this case, so the list began
  // empty.
  EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
