/*
 * Asks for consent in a modal window and passes the answer on once. Show stores the callback and
 * builds the form; Update restores a removed form and lets a simulated viewer choose. Both buttons
 * lead to Answer, which clears the state, removes the form and then runs the callback. Listeners
 * carry the generation they were built in, so those of an earlier form are ignored.
 */
#include "platform/ads/overlays/ConsentFormOverlay.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ads/overlays/AdWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"

namespace platform {
namespace {

constexpr const char* kWhy =
    "This game is free because it shows ads.\n"
    "With your consent, our ad partners may use data\n"
    "from this device to pick ads that suit you.\n"
    "Either way you keep playing with ads.";

}  // namespace

// Destroying the form counts as no answer: the callback is not run.
ConsentFormOverlay::~ConsentFormOverlay() { AdWidgets::Remove(engine_, canvas_); }

void ConsentFormOverlay::Show(GameObject& root, std::function<void(bool consented)> onAnswered) {
  onAnswered_ = std::move(onAnswered);
  showing_ = true;
  shownAt_ = -1;
  ++generation_;
  Build(root);
}

void ConsentFormOverlay::Update(GameObject& root, double realNow, const AdViewer& viewer) {
  if (!showing_) return;
  if (!AdWidgets::Alive(canvas_)) Build(root);
  if (shownAt_ < 0) shownAt_ = realNow;
  if (viewer.simulated && realNow >= shownAt_ + viewer.reactionSeconds) {
    // The choice goes through the real button. If that is covered or inactive nothing happens, and
    // the next update tries again.
    AdWidgets::PressLikeAFinger(engine_, viewer.consents ? consent_.get() : doNotConsent_.get());
  }
}

void ConsentFormOverlay::Build(GameObject& root) {
  AdWidgets::Remove(engine_, canvas_);
  UiFactory ui(engine_);
  const UiTheme& theme = ui.theme();
  GameObject& canvas = AdWidgets::Canvas(engine_, root, "AdConsentForm", AdWidgets::kFormSortOrder, false);
  GameObject& window = AdWidgets::Window(ui, canvas, "ConsentWindow", {960, 540}, "Your privacy");
  ui.Label(window, "ConsentText", UiAnchor::Top, {0, -130}, {880, 200}, kWhy, theme.type.small, Color{1, 1, 1, 0.85f});
  const int generation = generation_;
  // The offsets of the two buttons are 430 apart and each is 400 wide, which leaves a gap of 30.
  Button& consent = ui.TextButton(window, "ConsentButton", UiAnchor::Bottom, {-215, 50}, {400, 110}, "Consent",
                                  theme.colors.action, [this, generation] {
                                    if (generation == generation_) Answer(true);
                                  });
  Button& doNotConsent = ui.TextButton(window, "DoNotConsentButton", UiAnchor::Bottom, {215, 50}, {400, 110},
                                       "Do not consent", theme.colors.neutral, [this, generation] {
                                         if (generation == generation_) Answer(false);
                                       });
  consent_ = consent;
  doNotConsent_ = doNotConsent;
  // Update checks this Ref; left unset, it would build the form again at each call.
  canvas_ = canvas;
}

void ConsentFormOverlay::Answer(bool consented) {
  if (!showing_) return;
  // The callback may show the form again, so it is moved out here and run after the flag, the
  // generation and the canvas are dealt with. Run earlier, the lines below would tear down the new
  // form.
  std::function<void(bool)> onAnswered = std::move(onAnswered_);
  onAnswered_ = {};
  showing_ = false;
  ++generation_;
  AdWidgets::Remove(engine_, canvas_);
  if (onAnswered) onAnswered(consented);
}

}  // namespace platform
