#pragma once

#include "platform/Color.h"

namespace platform {

/// The one look every screen is built from: colours by their use, type sizes and the
/// roundness of buttons and windows. `UiFactory` applies it; a held button drawn darker
/// and a button out of use drawn greyed come with every themed button.
struct UiTheme {
  struct Palette {
    Color ink{0.12f, 0.14f, 0.18f, 0.85f};   ///< bar backs, the mirror's frame, the message strip
    Color window{0.12f, 0.14f, 0.18f, 1};    ///< a modal window: opaque, its text reads over any screen
    Color backdrop{0, 0, 0, 0.55f};          ///< the dimming behind a modal window
    Color screen{0.05f, 0.06f, 0.08f, 1};    ///< a full-screen page (loading)
    Color go{0.2f, 0.7f, 0.35f, 1};          ///< gas, next, resume, revive, the parking bar
    Color stop{0.85f, 0.22f, 0.2f, 1};       ///< brake, close, hits left
    Color action{0.2f, 0.45f, 0.85f, 1};     ///< skip, replay
    Color caution{0.95f, 0.7f, 0.15f, 1};    ///< reverse, coins, stars, the countdown
    Color neutral{0.35f, 0.38f, 0.42f, 1};   ///< plain buttons, empty bars
    Color light{0.86f, 0.88f, 0.92f, 1};     ///< icons, the steering wheel
    Color spent{0.55f, 0.57f, 0.6f, 0.45f};  ///< a hit indicator that has been used up
    Color text = Color::white();
  };
  /// Type sizes (reference units).
  struct TypeSizes {
    int display = 110;  ///< a screen's name (the menu)
    int figure = 90;    ///< a number to read at a glance (the reward)
    int heading = 72;   ///< a page's one line (loading)
    int title = 64;     ///< a window's title
    int body = 44;      ///< labels and small captions
    int caption = 36;   ///< what a figure counts
    int small = 34;     ///< messages
  };

  Palette colors;
  TypeSizes type;
  float buttonRadius = 26;     ///< corners of buttons, pedals and small panels (reference units)
  float windowRadius = 44;     ///< corners of windows and strips (reference units)
  float barRadius = 12;        ///< corners of a bar's back (reference units)
  float iconShare = 0.62f;     ///< an icon on its button, of the button's shorter side
  float captionShare = 0.42f;  ///< a caption's type size, of its button's height

  /// The game's theme.
  static const UiTheme& Standard() {
    static const UiTheme theme;
    return theme;
  }
};

}  // namespace platform
