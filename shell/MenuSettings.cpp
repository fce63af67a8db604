/*
 * Turns the JSON text of the menu settings into checked values, or into the defaults plus one
 * logged error. LoadShipped passes the data folder's file to Load, which reads it and hands the
 * text to Parse. Parse starts from default settings and takes one DataReader through the fields;
 * the helpers here write to a setting only after its text has passed their checks. Field failures
 * gather in that reader and are looked at once at the end, so one bad field drops the whole file,
 * including the fields that were good.
 */
#include "shell/MenuSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/DataDirectory.h"
#include "platform/Log.h"
#include "platform/data/DataReader.h"
#include "platform/data/TextFile.h"

namespace {

using nlohmann::json;
using platform::DataReader;

constexpr std::size_t kLongestHost = 253;
constexpr std::size_t kLongestUrl = 512;
constexpr std::size_t kLongestTitle = 24;
constexpr std::size_t kLongestTagline = 40;
// Parse overwrites the default tiles in place by index, so this must not exceed the number of
// tiles MenuSettings starts with.
constexpr std::size_t kTileCount = 2;
constexpr platform::NumberLimits kDelayLimits = platform::Between(0, 60, "s");

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Space is left out, unlike in IsShownChar. Bytes from 0x80 up fail both tests whether char is
// signed or not, so non-ASCII UTF-8 text is refused.
bool IsPrintable(char c) { return c > ' ' && c < 0x7f; }

bool IsShownChar(char c) { return c >= ' ' && c < 0x7f; }

void ReadHost(DataReader& r, const json& document, std::string& out) {
  std::string host;
  if (!r.Text(document, "", platform::DataKey::Optional("storeHost"), host)) return;
  // Emptiness is tested first because front() needs at least one character. "play.google.com"
  // passes, while ".google.com" and "play..com" are refused.
  if (host.empty() || host.size() > kLongestHost || !std::all_of(host.begin(), host.end(), IsHostChar) ||
      host.front() == '.' || host.front() == '-' || host.find("..") != std::string::npos) {
    r.Fail("storeHost",
           "must be a host name of letters, digits, \".\" and \"-\" (got \"" + platform::Log::Printable(host) + "\")");
    return;
  }
  out = std::move(host);
}

/// An https link of printable characters; with `needsQuery`, one that has a "?" query.
void ReadLink(DataReader& r, const json& object, std::string_view path, const platform::DataKey& key, bool needsQuery,
              std::string& out) {
  std::string url;
  if (!r.Text(object, path, key, url)) return;
  const std::string field = DataReader::Path(path, key.name);
  const std::string got = " (got \"" + platform::Log::Printable(url) + "\")";
  if (url.rfind("https://", 0) != 0 || url.size() <= 8 || url.size() > kLongestUrl ||
      !std::all_of(url.begin(), url.end(), IsPrintable)) {
    r.Fail(field, "must be an https:// link of at most " + std::to_string(kLongestUrl) +
                      " printable characters without spaces" + got);
  } else if (needsQuery && url.find('?') == std::string::npos) {
    r.Fail(field, "must carry a query (\"?...\"), since the referrer is added with \"&\"" + got);
  } else {
    out = std::move(url);
  }
}

void ReadWords(DataReader& r, const json& object, std::string_view path, const char* key, std::size_t longest,
               std::string& out) {
  std::string words;
  if (!r.Text(object, path, key, words)) return;
  if (words.empty() || words.size() > longest || !std::all_of(words.begin(), words.end(), IsShownChar)) {
    r.Fail(DataReader::Path(path, key), "must be 1 to " + std::to_string(longest) + " plain characters (got \"" +
                                            platform::Log::Printable(words) + "\")");
    return;
  }
  out = std::move(words);
}

// Logs before moving the string into the result, and returns fresh defaults so that nothing
// half-read gets out.
MenuSettingsLoad Refused(std::string error) {
  platform::Log::Error(error);
  return {MenuSettings{}, std::move(error)};
}

}  // namespace

MenuSettingsLoad MenuSettingsFile::Parse(std::string_view text, std::string_view fileLabel) {
  DataReader r("[Menu]", fileLabel);
  const std::optional<json> document = r.Parse(text);
  if (!document) return Refused(r.error());
  if (!document->is_object()) {
    r.Fail("", "must hold an object with \"storeHost\", \"moreGamesUrl\", \"promotionDelay\" and \"promotionTiles\"");
    return Refused(r.error());
  }
  r.KnownKeys(*document, "", {"storeHost", "moreGamesUrl", "promotionDelay", "promotionTiles"});

  MenuSettings settings;
  ReadHost(r, *document, settings.storeHost);
  ReadLink(r, *document, "", platform::DataKey::Optional("moreGamesUrl"), false, settings.moreGamesUrl);
  r.Number(*document, "", platform::DataKey::Optional("promotionDelay"), settings.promotionDelay, kDelayLimits);
  if (const json* tiles = r.List(*document, "", platform::DataKey::Optional("promotionTiles"), kTileCount)) {
    // A wrong count does not stop the reading: with three tiles the failure is noted, the loop
    // reads the first two, and the check after it refuses the file.
    if (tiles->size() != kTileCount) {
      r.Fail("promotionTiles",
             "must hold exactly " + std::to_string(kTileCount) + " tiles (got " + std::to_string(tiles->size()) + ")");
    }
    for (std::size_t i = 0; i < tiles->size() && i < kTileCount; ++i) {
      const std::string path = DataReader::Item("promotionTiles", i);
      const json& item = (*tiles)[i];
      if (!r.IsObject(item, path)) break;
      r.KnownKeys(item, path, {"title", "tagline", "url", "color"});
      // Already holds the default tile of this position, which supplies any field the reader
      // leaves unwritten.
      PromotionTile& tile = settings.promotionTiles[i];
      ReadWords(r, item, path, "title", kLongestTitle, tile.title);
      ReadWords(r, item, path, "tagline", kLongestTagline, tile.tagline);
      ReadLink(r, item, path, "url", true, tile.url);
      r.Colour(item, path, platform::DataKey::Optional("color"), tile.color);
    }
  }
  if (r.failed()) return Refused(r.error());
  return {std::move(settings), {}};
}

MenuSettingsLoad MenuSettingsFile::Load(const std::filesystem::path& file) {
  const platform::TextFile read = platform::TextFile::Read(file, 1 << 20);
  if (read.failure == platform::TextFile::Failure::CannotOpen) {
    return Refused("[Menu] " + file.string() + ": " + read.Words() +
                   "; check that the file exists (data folder: set PARKING_DATA_DIR to move it)");
  }
  if (!read.ok()) return Refused("[Menu] " + file.string() + ": " + read.Words());
  return Parse(read.text, file.string());
}

MenuSettingsLoad MenuSettingsFile::LoadShipped() { return Load(platform::GameDataFile(kFileName)); }
