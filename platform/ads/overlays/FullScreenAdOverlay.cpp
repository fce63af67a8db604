/*
 * Runs one full-screen ad from opening to closing. Show resets the state and builds the widgets;
 * the first Update starts the clock and reports the opening, and later ones derive everything from
 * the time elapsed. A rewarded show counts down its video, grants the reward and then offers the
 * close button; others offer it after a set delay. Close ends the show and reports it. Callbacks
 * may change the show, so state is settled before each and the generation is compared afterwards.
 */
#include "platform/ads/overlays/FullScreenAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/overlays/AdWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

constexpr float kMargin = 40;      // from the safe area's edges (reference units)
constexpr float kCloseSide = 110;  // (reference units)
/// The middle of the top row (the tag, the countdown, the buttons), down from the top (reference units).
constexpr float kTopRow = kMargin + kCloseSide * 0.5f;
constexpr Color kChrome{0.08f, 0.09f, 0.11f, 0.8f};

/// Runs a callback taken out of its show first, since it may start the next one.
void Run(const std::function<void()>& callback) {
  if (callback) callback();
}

std::string CountdownText(double remaining) {
  // Rounds up, so 4.2 seconds left reads 5. The tiny subtraction keeps floating-point noise just
  // above a whole number, such as 3.0000000001, from reading 4.
  return "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, remaining) - 1e-9)));
}

}  // namespace

FullScreenAdOverlay::~FullScreenAdOverlay() { AdWidgets::Remove(engine_, canvas_); }

void FullScreenAdOverlay::Show(GameObject& root, FullScreenShow show) {
  // Build reads the flags and times below to decide which buttons start active, so they must all
  // be reset before it.
  show_ = std::move(show);
  showing_ = true;
  opened_ = false;
  rewardEarned_ = false;
  startedAt_ = -1;
  elapsed_ = 0;
  closeOfferedAt_ = -1;
  ++generation_;
  Build(root);
}

void FullScreenAdOverlay::Update(GameObject& root, double realNow, const AdViewer& viewer) {
  if (!showing_) return;
  // A rebuild keeps the clock and flags, so the ad resumes where it was.
  if (!AdWidgets::Alive(canvas_)) Build(root);
  const int generation = generation_;
  if (startedAt_ < 0) startedAt_ = realNow;
  if (!opened_) {
    // Set before the callback, so an update from inside it cannot report the opening twice.
    opened_ = true;
    // A copy, since closing the show from inside the callback would otherwise destroy the function
    // while it runs.
    const std::function<void()> onOpened = show_.onOpened;
    Run(onOpened);
    // The callback ended or replaced the show, so the rest of this update would act on the wrong
    // one.
    if (generation != generation_) return;
  }
  // Also stored in the member, so that Build can redraw the progress between updates.
  const double elapsed = elapsed_ = realNow - startedAt_;
  if (rewarded()) {
    // A negative leaving time means the viewer stays. With 5 seconds of a 30-second video, the
    // skip button is pressed at the first update from 5 on, and the show closes without a reward.
    if (!rewardEarned_ && viewer.simulated && show_.viewerLeavesAtSeconds >= 0 &&
        elapsed >= show_.viewerLeavesAtSeconds) {
      AdWidgets::PressLikeAFinger(engine_, leaveButton_.get());
      // Leaving wins over the reward when both fall due in one update; after the press the show
      // may also be over.
      return;
    }
    ShowProgress(elapsed);
    if (!rewardEarned_ && elapsed >= show_.videoSeconds) {
      // Must precede OfferClose, which picks the "Reward earned" text by this flag, and the
      // callback, so the reward is granted once.
      rewardEarned_ = true;
      OfferClose(realNow);
      const std::function<void()> onRewardEarned = show_.onRewardEarned;
      Run(onRewardEarned);
      if (generation != generation_) return;
    }
  } else if (closeOfferedAt_ < 0 && elapsed >= show_.closeAfterSeconds) {
    // Reached while no offer was made yet, so the offer's time is not moved by later updates.
    OfferClose(realNow);
  }
  // The reaction time counts from the offer: closable after 5 seconds with a reaction of 2 means a
  // press from second 7.
  if (viewer.simulated && closeOfferedAt_ >= 0 && realNow >= closeOfferedAt_ + viewer.reactionSeconds) {
    AdWidgets::PressLikeAFinger(engine_, closeButton_.get());
  }
}

// Builds from the current state, both for a new show and for one whose canvas was removed midway.
void FullScreenAdOverlay::Build(GameObject& root) {
  AdWidgets::Remove(engine_, canvas_);
  UiFactory ui(engine_);
  const UiTheme& theme = ui.theme();
  const AdCreative& creative = show_.creative;
  const int generation = generation_;

  // The backdrop reaches the screen's edges and takes every press there; the ad's own
  // parts sit on a canvas above it that keeps to the safe area.
  GameObject& canvas = AdWidgets::Canvas(engine_, root, "AdFullScreen", AdWidgets::kFullScreenSortOrder, false);
  AdWidgets::TakePresses(ui.Backdrop(canvas, "AdFullScreenBackdrop", creative.background).gameObject());
  const Color glow{creative.accent.r, creative.accent.g, creative.accent.b, 0.08f};
  for (const auto& [name, anchor, side] : {std::tuple{"AdGlowHigh", core::Vector2{0.12f, 0.85f}, 900.0f},
                                           std::tuple{"AdGlowLow", core::Vector2{0.92f, 0.1f}, 1300.0f}}) {
    Image& disc = ui.Panel(canvas, name, anchor, {0, 0}, {side, side}, glow);
    // Placed by its centre, so it spills over the edges as a soft circle would.
    disc.gameObject().GetComponent<UiRect>()->pivot = {0.5f, 0.5f};
    disc.sprite = SpriteShapes::RoundedRect(side * 0.5f, {side, side});
    disc.raycastTarget = false;
  }
  // A child of the backdrop's canvas, so removing `canvas_` takes both; one sort order higher, so
  // its buttons lie above the backdrop.
  GameObject& content =
      AdWidgets::Canvas(engine_, canvas, "AdFullScreenContent", AdWidgets::kFullScreenSortOrder + 1, true);
  BuildCreative(content);
  // Offsets in the top row add half the piece's height to -kTopRow, which centres it on that line:
  // 95 down, so a tag 52 high starts at 69.
  AdWidgets::Tag(ui, content, UiAnchor::TopLeft, {kMargin, -kTopRow + 26}, {84, 52});

  Button& close =
      AdWidgets::CloseButton(ui, content, "AdCloseButton", UiAnchor::TopRight, {-kMargin, -kMargin}, kCloseSide);
  close.onClick.AddListener([this, generation] {
    if (generation == generation_) Close();
  });
  // Hidden until the close is offered; active at once when an ad is rebuilt after that.
  close.gameObject().SetActive(closeOfferedAt_ >= 0);
  closeButton_ = close;

  if (rewarded()) {
    Image& pill = ui.RoundedPanel(content, "AdCountdownBack", UiAnchor::TopLeft, {kMargin + 110, -kTopRow + 32},
                                  {420, 64}, kChrome, 32);
    Text& countdown = ui.Label(pill.gameObject(), "AdCountdown", UiAnchor::Centre, {0, 0}, {420, 64},
                               CountdownText(show_.videoSeconds), theme.type.small, theme.colors.text);
    countdown_ = countdown;

    Button& leave = ui.TextButton(content, "AdLeaveButton", UiAnchor::TopRight, {-kMargin, -kTopRow + 42}, {280, 84},
                                  "Skip video", kChrome);
    leave.onClick.AddListener([this, generation] {
      // Once the reward is earned a skip is ignored, and the close button is the way out.
      if (generation == generation_ && !rewardEarned_) Close();
    });
    leave.gameObject().SetActive(!rewardEarned_);
    leaveButton_ = leave;

    // The video's bar along the bottom, edge to edge within the safe area.
    Image& back =
        ui.Panel(content, "AdProgressBack", UiAnchor::Bottom, {0, 36}, {-2 * kMargin, 14}, Color{1, 1, 1, 0.18f});
    // With anchors at both sides the width is relative to the parent: -80 leaves 40 free at each
    // end.
    UiRect& along = *back.gameObject().GetComponent<UiRect>();
    along.anchorMin = {0, 0};
    along.anchorMax = {1, 0};
    Image& fill = ui.Backdrop(back.gameObject(), "AdProgress", theme.colors.caution);
    fill.raycastTarget = false;
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.SetFillAmount(0);
    progress_ = fill;
    // On a rebuild the bar and countdown catch up at once; in a new show the clock has not started
    // and they keep their initial values.
    if (startedAt_ >= 0) ShowProgress(elapsed_);
  }
  canvas_ = canvas;
}

void FullScreenAdOverlay::BuildCreative(GameObject& parent) {
  UiFactory ui(engine_);
  const UiTheme& theme = ui.theme();
  const AdCreative& creative = show_.creative;
  const Color ink = AdWidgets::InkOn(creative.background);
  // The creative takes presses (a click-through); the backdrop around it only blocks them.
  Image& face = ui.Panel(parent, "AdCreative", UiAnchor::Centre, {0, -10}, {1000, 800}, Color::clear());
  Button& button = face.gameObject().AddComponent<Button>();
  const int generation = generation_;
  // A click on the creative reports itself and leaves the ad open.
  button.onClick.AddListener([this, generation] {
    if (generation == generation_) Clicked();
  });
  GameObject& area = face.gameObject();
  AdWidgets::Mark(ui, area, "AdMark", creative, UiAnchor::Top, {0, -10}, 250);
  if (rewarded()) {
    // A play badge on the mark: this one is a video.
    Image& badge = ui.RoundedPanel(area, "AdVideoBadge", UiAnchor::Top, {105, -175}, {84, 84}, kChrome, 42);
    badge.raycastTarget = false;
    ui.Icon(badge.gameObject(), "AdVideoBadgeIcon", UiAnchor::Centre, {4, 0}, {46, 46}, "Play", theme.colors.text);
  }
  ui.Label(area, "AdAdvertiser", UiAnchor::Top, {0, -290}, {1000, 130}, creative.advertiser, theme.type.display, ink);
  ui.Label(area, "AdHeadline", UiAnchor::Top, {0, -420}, {1000, 80}, creative.headline, theme.type.title,
           Color{ink.r, ink.g, ink.b, 0.8f});
  AdWidgets::CallToAction(ui, area, creative, UiAnchor::Bottom, {0, 60}, {560, 130});
}

void FullScreenAdOverlay::ShowProgress(double elapsed) {
  // The floor avoids dividing by zero for a video of no length. At 7.5 of 30 seconds the bar is a
  // quarter full and the text says 23.
  const double video = std::max(show_.videoSeconds, 1e-6);
  if (progress_) progress_->SetFillAmount(static_cast<float>(std::clamp(elapsed / video, 0.0, 1.0)));
  if (countdown_) countdown_->text = rewardEarned_ ? "Reward earned" : CountdownText(show_.videoSeconds - elapsed);
}

// Swaps the skip button for the close button and notes when, which starts the simulated viewer's
// reaction time. The Refs are checked because the bar, countdown and skip button are built for
// rewarded shows alone.
void FullScreenAdOverlay::OfferClose(double realNow) {
  closeOfferedAt_ = realNow;
  if (leaveButton_) leaveButton_->gameObject().SetActive(false);
  if (closeButton_) closeButton_->gameObject().SetActive(true);
  if (countdown_ && rewardEarned_) countdown_->text = "Reward earned";
  if (progress_ && rewardEarned_) progress_->SetFillAmount(1);
}

void FullScreenAdOverlay::Close() {
  if (!showing_) return;
  // The whole show moves into a local, so its callbacks stay valid even if one of them starts the
  // next ad in `show_`.
  FullScreenShow show = std::move(show_);
  show_ = FullScreenShow();
  const bool opened = opened_;
  showing_ = false;
  // Together with the cleared flag, this makes the old buttons inert before any callback runs.
  ++generation_;
  AdWidgets::Remove(engine_, canvas_);
  // Closed before its first frame: it was still on the screen, so it opened.
  if (!opened) Run(show.onOpened);
  // Runs for a skip as well as a normal close, so it says nothing about the reward.
  Run(show.onClosed);
}

void FullScreenAdOverlay::Clicked() {
  // Copied for the same reason as the opening callback: a click may lead to the show being closed
  // while it runs.
  const std::function<void()> onClicked = show_.onClicked;
  Run(onClicked);
}

}  // namespace platform
