#pragma once

#include <string>

#include "platform/Color.h"

/// A picture to put on an image: a shape of the sprite set in a colour (the lit star is
/// the theme's star in its star colour, the grey one the same star greyed out).
struct SpriteLook {
  std::string sprite;  ///< a `SpriteShapes` name
  platform::Color color = platform::Color::white();
};
