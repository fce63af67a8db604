#pragma once

#include <string>

#include "platform/Color.h"

namespace platform {

/// A plain generated creative: a made-up advertiser's name, a line of copy and two colours.
struct AdCreative {
  std::string advertiser;    ///< "Pebble Golf"
  std::string headline;      ///< "Tap to tee off"
  std::string callToAction;  ///< "PLAY FREE"
  Color background = Color::black();
  Color accent = Color::white();
};

}  // namespace platform
