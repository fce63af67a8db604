#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"

/// One promotion tile of the menu: another game of ours and its store link.
struct PromotionTile {
  std::string title;    ///< the game's name on the tile
  std::string tagline;  ///< one short line under the name
  std::string url;      ///< its store link, with a query already (the referrer suffix starts with "&")
  platform::Color color{0.2f, 0.45f, 0.85f, 1};  ///< the tile's face
};

/// The menu's editor-set values, read from data/menu.json.
struct MenuSettings {
  /// The app store's host for the listing link (https://<host>/store/apps/details?id=...).
  std::string storeHost = "play.google.com";
  /// Where MORE GAMES leads: our other games in the store.
  std::string moreGamesUrl = "https://play.google.com/store/apps/developer?id=Quellstone+Games";
  /// The two tiles of the promotion block, A then B.
  std::vector<PromotionTile> promotionTiles = {
      {"HARBOUR CRANE",
       "Stack the containers",
       "https://play.google.com/store/apps/details?id=com.quellstone.harbourcrane",
       {0.15f, 0.5f, 0.7f, 1}},
      {"TRACTOR VALLEY",
       "Farm the hills",
       "https://play.google.com/store/apps/details?id=com.quellstone.tractorvalley",
       {0.45f, 0.6f, 0.2f, 1}},
  };
  /// Seconds between tile swaps; 0 leaves the tiles as they are.
  float promotionDelay = 3;  ///< (s)
};

/// The outcome of reading the menu settings file: the settings, or the defaults and the
/// one error line that was logged.
struct [[nodiscard]] MenuSettingsLoad {
  MenuSettings settings;
  std::string error;  ///< the logged line; empty when the file was good

  bool ok() const { return error.empty(); }
};

/// Reads and checks the menu settings file (data/menu.json): "storeHost" (a host name),
/// "moreGamesUrl" (an https link), "promotionDelay" (0 to 60 s) and "promotionTiles" (two
/// tiles, each "title", "tagline", "url": an https link with a query, and "color"). A bad
/// file is logged as one "[Menu]" error line naming the file and the field, and the
/// defaults are used.
class MenuSettingsFile {
 public:
  static constexpr std::string_view kFileName = "menu.json";

  [[nodiscard]] static MenuSettingsLoad Load(const std::filesystem::path& file);
  /// Checks settings already in memory; `fileLabel` names them in the error line.
  [[nodiscard]] static MenuSettingsLoad Parse(std::string_view text, std::string_view fileLabel);
  /// The shipped settings: menu.json in the game's data folder.
  [[nodiscard]] static MenuSettingsLoad LoadShipped();
};
