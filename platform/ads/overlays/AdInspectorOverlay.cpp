/*
 * Draws a modal window of text lines with a close button and reports once when it is closed. Show
 * stores the lines and the callback and builds the widgets; Update then rebuilds them if their
 * canvas has gone, and lets a simulated viewer press the button. Close clears the state before it
 * runs the callback. A generation number ties each button to the showing it was built for.
 */
#include "platform/ads/overlays/AdInspectorOverlay.h"

#include <algorithm>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/overlays/AdWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"

namespace platform {
namespace {

constexpr float kWidth = 1000;       // (reference units)
constexpr float kTextWidth = 920;    // (reference units)
constexpr float kLineShare = 1.25f;  // a line's height, of its type size
/// A character's width, of its type size, for the widest lines the font draws; a guess
/// on the wide side, since the font is only measured where it is drawn.
constexpr float kCharShare = 0.52f;
constexpr int kMaxLinesAtFullSize = 12;

}  // namespace

// Takes the window down without running the callback.
AdInspectorOverlay::~AdInspectorOverlay() { AdWidgets::Remove(engine_, canvas_); }

void AdInspectorOverlay::Show(GameObject& root, std::vector<std::string> lines, std::function<void()> onClosed) {
  lines_ = std::move(lines);
  onClosed_ = std::move(onClosed);
  showing_ = true;
  shownAt_ = -1;
  // Listeners built for an earlier showing hold the old number, so a late press on them does
  // nothing.
  ++generation_;
  Build(root);
}

void AdInspectorOverlay::Update(GameObject& root, double realNow, const AdViewer& viewer) {
  if (!showing_) return;
  if (!AdWidgets::Alive(canvas_)) Build(root);
  // The clock starts here because Show is given no time; a rebuild leaves it running.
  if (shownAt_ < 0) shownAt_ = realNow;
  if (viewer.simulated && realNow >= shownAt_ + viewer.reactionSeconds)
    AdWidgets::PressLikeAFinger(engine_, close_.get());
}

void AdInspectorOverlay::Build(GameObject& root) {
  AdWidgets::Remove(engine_, canvas_);
  UiFactory ui(engine_);
  const UiTheme& theme = ui.theme();

  std::string text;
  // Starting at 1 keeps the width division defined when there are no lines or just empty ones.
  // Lengths are in bytes, so multi-byte characters count as wider.
  std::size_t longest = 1;
  for (const std::string& line : lines_) {
    if (!text.empty()) text += '\n';
    text += line;
    longest = std::max(longest, line.size());
  }
  const int count = std::max<int>(1, static_cast<int>(lines_.size()));
  const float byWidth = kTextWidth / (static_cast<float>(longest) * kCharShare);
  const float byHeight = static_cast<float>(theme.type.small) * kMaxLinesAtFullSize / static_cast<float>(count);
  // The tightest of three limits, cut to a whole number and at least 12. A longest line of 100
  // bytes gives 920 / (100 * 0.52) = 17.7, so 17 at most; 24 lines halve the theme's size.
  const int size = std::max(12, static_cast<int>(std::min({static_cast<float>(theme.type.small), byWidth, byHeight})));
  const float textHeight = static_cast<float>(count) * static_cast<float>(size) * kLineShare;

  GameObject& canvas = AdWidgets::Canvas(engine_, root, "AdInspector", AdWidgets::kFormSortOrder, false);
  // 130 is the label's offset from the top, 180 the room for the button. Four lines at size 24
  // take 120, which makes the window 430 high.
  const float height = 130 + textHeight + 180;
  GameObject& window = AdWidgets::Window(ui, canvas, "InspectorWindow", {kWidth, height}, "Ad inspector");
  ui.Label(window, "InspectorLines", UiAnchor::Top, {0, -130}, {kTextWidth, textHeight}, text, size, theme.colors.light,
           TextAnchor::UpperLeft);
  const int generation = generation_;
  close_ = ui.TextButton(window, "InspectorCloseButton", UiAnchor::Bottom, {0, 45}, {320, 100}, "Close",
                         theme.colors.neutral, [this, generation] {
                           if (generation == generation_) Close();
                         });
  canvas_ = canvas;
}

void AdInspectorOverlay::Close() {
  if (!showing_) return;
  // Taken out first and run last, so a callback that shows the inspector again does not have its
  // new state wiped.
  std::function<void()> onClosed = std::move(onClosed_);
  onClosed_ = {};
  lines_.clear();
  showing_ = false;
  ++generation_;
  AdWidgets::Remove(engine_, canvas_);
  if (onClosed) onClosed();
}

}  // namespace platform
