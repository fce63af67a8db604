#pragma once

#include "platform/Ref.h"
#include "platform/ads/AdViewer.h"
#include "platform/ads/FullScreenShow.h"

namespace platform {

class Button;
class Engine;
class GameObject;
class Image;
class Text;

/// A full-screen ad: the creative over the whole screen on a backdrop that takes every
/// press. An interstitial gets its close button after `closeAfterSeconds`; a rewarded
/// video counts down with a progress bar and a leave button, grants its reward at the end,
/// then offers a close button. Time is the real time handed to `Update`, and the show's
/// clock starts at the first `Update` after `Show` (when it is first on screen).
class FullScreenAdOverlay {
 public:
  explicit FullScreenAdOverlay(Engine& engine) : engine_(engine) {}
  FullScreenAdOverlay(const FullScreenAdOverlay&) = delete;
  FullScreenAdOverlay& operator=(const FullScreenAdOverlay&) = delete;
  ~FullScreenAdOverlay();

  bool showing() const { return showing_; }
  /// Puts the ad up under `root`; the caller checks that nothing else covers the screen.
  void Show(GameObject& root, FullScreenShow show);
  /// Counts down, reports the opening and the reward, lets the simulated viewer act, and
  /// builds the overlay again when the engine removed it.
  void Update(GameObject& root, double realNow, const AdViewer& viewer);

 private:
  void Build(GameObject& root);
  void BuildCreative(GameObject& parent);
  void ShowProgress(double elapsed);
  void OfferClose(double realNow);
  /// Takes the overlay down and reports the close.
  void Close();
  void Clicked();
  bool rewarded() const { return show_.kind == FullScreenShow::Kind::Rewarded; }

  Engine& engine_;
  FullScreenShow show_;
  bool showing_ = false;
  bool opened_ = false;
  bool rewardEarned_ = false;
  double startedAt_ = -1;       // real time of the first update (seconds; below 0: not yet)
  double elapsed_ = 0;          // since the start, at the last update (seconds)
  double closeOfferedAt_ = -1;  // when the close button came up (seconds; below 0: not yet)
  /// Counts the shows, so a press meant for one that has gone does nothing.
  int generation_ = 0;

  Ref<GameObject> canvas_;
  Ref<Button> closeButton_;
  Ref<Button> leaveButton_;
  Ref<Text> countdown_;
  Ref<Image> progress_;
};

}  // namespace platform
