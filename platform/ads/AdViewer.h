#pragma once

namespace platform {

/// Who answers the ad overlays. In the player's own game nobody is simulated: the player
/// presses. A scripted run has no player at the screen, so a simulated viewer closes each
/// full-screen ad as soon as its close button shows and answers the consent form.
struct AdViewer {
  bool simulated = false;
  /// The simulated viewer's answer to the consent form.
  bool consents = true;
  /// How long the simulated viewer takes for a form or a close button (seconds of real time).
  double reactionSeconds = 0.5;
};

}  // namespace platform
