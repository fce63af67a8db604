/*
 * Turns the settings file into an `AdSettings` that is either fully checked or entirely default.
 * `LoadShipped` finds the file, `Load` reads it and `Parse` checks it, with one `DataReader`
 * gathering the failures of all fields. Checking goes on after a bad field and the verdict falls
 * at the end, so a half-read result is never returned. Each refusal goes through `Refused`, which
 * logs the error and pairs it with the defaults.
 */
#include "ads/AdSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/DataDirectory.h"
#include "platform/Log.h"
#include "platform/data/DataReader.h"
#include "platform/data/TextFile.h"

namespace {

using nlohmann::json;
using platform::DataReader;

constexpr std::size_t kLongestUnitId = 128;
constexpr std::size_t kTestDeviceIdLength = 32;

// Compares character ranges directly, so the result does not depend on the locale.
bool IsUnitIdChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-_./:").find(c) != std::string_view::npos;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads the id into a local and moves it to `out` only after both checks: an id of 129 characters
// fails the length check and leaves `out` as it was.
void ReadUnitId(DataReader& r, const json& section, const char* key, std::string& out) {
  std::string id;
  if (!r.Text(section, "production", key, id)) return;
  const std::string field = DataReader::Path("production", key);
  if (id.empty() || id.size() > kLongestUnitId) {
    r.Fail(field, "must be 1 to " + std::to_string(kLongestUnitId) + " characters long (got " +
                      std::to_string(id.size()) + ")");
  } else if (!std::all_of(id.begin(), id.end(), IsUnitIdChar)) {
    r.Fail(field, "may hold only letters, digits and \"-_./:\" (got \"" + platform::Log::Printable(id) + "\")");
  } else {
    out = std::move(id);
  }
}

// The error is logged before it is moved into the result, which carries fresh defaults and nothing
// read from the file.
AdSettingsLoad Refused(std::string error) {
  platform::Log::Error(error);
  return {AdSettings{}, std::move(error)};
}

}  // namespace

AdSettingsLoad AdSettingsFile::Parse(std::string_view text, std::string_view fileLabel) {
  DataReader r("[Ads]", fileLabel);
  const std::optional<json> document = r.Parse(text);
  if (!document) return Refused(r.error());
  // Valid JSON may still be an array or a bare number, and the member lookups below need an
  // object.
  if (!document->is_object()) {
    r.Fail("", "must hold an object with \"testAds\", \"testDeviceId\" and \"production\"");
    return Refused(r.error());
  }
  r.KnownKeys(*document, "", {"testAds", "testDeviceId", "production"});

  AdSettings settings;
  if (const json* testAds = r.Member(*document, "", "testAds", "true or false")) {
    if (testAds->is_boolean()) {
      settings.testAds = testAds->get<bool>();
    } else {
      r.Fail("testAds", "must be true or false (got " + DataReader::KindOf(*testAds) + ")");
    }
  }
  std::string device;
  if (r.Text(*document, "", "testDeviceId", device)) {
    if (device.size() != kTestDeviceIdLength || !std::all_of(device.begin(), device.end(), IsHexDigit)) {
      r.Fail("testDeviceId", "must be " + std::to_string(kTestDeviceIdLength) + " hexadecimal digits (got \"" +
                                 platform::Log::Printable(device) + "\")");
    } else {
      settings.testDeviceId = device;
    }
  }
  // These ids are checked whatever `testAds` says, so a bad one refuses the file in test mode too.
  if (const json* production = r.Section(*document, "", "production")) {
    ReadUnitId(r, *production, "smallBannerId", settings.smallBannerId);
    ReadUnitId(r, *production, "rectBannerId", settings.rectBannerId);
    ReadUnitId(r, *production, "interstitialId", settings.interstitialId);
    ReadUnitId(r, *production, "rewardedId", settings.rewardedId);
    r.KnownKeys(*production, "production", {"smallBannerId", "rectBannerId", "interstitialId", "rewardedId"});
  }
  if (r.failed()) return Refused(r.error());
  return {std::move(settings), {}};
}

AdSettingsLoad AdSettingsFile::Load(const std::filesystem::path& file) {
  const platform::TextFile read = platform::TextFile::Read(file, 1 << 20);
  // Only a file that cannot be opened gets the hint about the data folder; other read failures are
  // reported as they are.
  if (read.failure == platform::TextFile::Failure::CannotOpen) {
    return Refused("[Ads] " + file.string() + ": " + read.Words() +
                   "; check that the file exists (data folder: set PARKING_DATA_DIR to move it)");
  }
  if (!read.ok()) return Refused("[Ads] " + file.string() + ": " + read.Words());
  return Parse(read.text, file.string());
}

AdSettingsLoad AdSettingsFile::LoadShipped() { return Load(platform::GameDataFile(kFileName)); }
