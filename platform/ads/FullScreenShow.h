#pragma once

#include <functional>

#include "platform/ads/AdCreative.h"

namespace platform {

/// One full-screen ad for the presenter to put on the screen.
struct FullScreenShow {
  enum class Kind { Interstitial, Rewarded };

  Kind kind = Kind::Interstitial;
  AdCreative creative;
  /// Rewarded: the video's length, counted down on screen; the reward comes at its end and
  /// the close button after it (seconds of real time).
  double videoSeconds = 5;
  /// Interstitial: the close button shows after this long (seconds of real time).
  double closeAfterSeconds = 1;
  /// The simulated viewer leaves a rewarded video this far in, before its reward (seconds;
  /// below 0: it does not). A player can always leave with the video's own leave button.
  double viewerLeavesAtSeconds = -1;

  std::function<void()> onOpened;        ///< on screen (the impression)
  std::function<void()> onClicked;       ///< the creative was pressed
  std::function<void()> onRewardEarned;  ///< rewarded: the countdown ran out, once
  std::function<void()> onClosed;        ///< closed, with or without the reward; the overlay is gone
};

}  // namespace platform
