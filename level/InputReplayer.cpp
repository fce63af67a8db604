/*
 * Feeds a recording back into the play scene. Once per frame, when the engine signals that input
 * has been handled, `Apply` runs the entries that are due, in list order. Axis values go straight
 * to the virtual input, pedals and gear through the level controller, and the two revive answers
 * through the panel's own button methods. `next_` marks the first entry not yet played and only
 * moves forward.
 */
#include "level/InputReplayer.h"

#include "level/GameManager.h"
#include "level/RevivePanel.h"
#include "platform/Engine.h"
#include "platform/input/VirtualInput.h"

void InputReplayer::OnEnable() { engine().onInputHandled.Add({this, &InputReplayer::Apply}); }
void InputReplayer::OnDisable() { engine().onInputHandled.Remove({this, &InputReplayer::Apply}); }

namespace {

/// The decline button's own action, when a player could press it: an offer is showing and
/// its countdown has brought the button up.
void Decline(GameManager& level) {
  // The countdown brings the button up, so a decline that arrives before then is dropped rather
  // than retried.
  if (!level.revivePanel || !level.revivePanel->activeInHierarchy()) return;
  RevivePanel* offer = level.revivePanel->GetComponent<RevivePanel>();
  if (offer && offer->nothaksButton && offer->nothaksButton->activeInHierarchy()) offer->NothanksButton();
}

/// The revive button's own action, while the offer shows (a finger could press it).
void AskForTheVideo(GameManager& level) {
  if (!level.revivePanel || !level.revivePanel->activeInHierarchy()) return;
  if (RevivePanel* offer = level.revivePanel->GetComponent<RevivePanel>()) offer->ReviveButton();
}

}  // namespace

void InputReplayer::Apply() {
  if (!recording) return;
  const long long frame = engine().time().frameCount() - framesBefore;
  GameManager* level = GameManager::instance.get();
  // Takes overdue entries as well as those of this frame. With entries at 10, 10 and 12, frame 11
  // plays both tens if they are still waiting and stops at 12.
  while (next_ < recording->inputs.size() && recording->inputs[next_].frame <= frame) {
    const RecordedInput& input = recording->inputs[next_++];
    using Kind = RecordedInput::Kind;
    if (input.kind == Kind::Axis) {
      engine().virtualInput().SetAxis(input.axis, input.value);
      continue;
    }
    // The index has already moved on, so without a level controller the entry is used up, not kept
    // for later; axis values above do not need the controller.
    if (!level) continue;
    switch (input.kind) {
      case Kind::GasDown:
        level->OnPointerDown();
        break;
      case Kind::GasUp:
        level->OnPointerUp();
        break;
      case Kind::BrakeDown:
        level->OnBreakPointerDown();
        break;
      case Kind::BrakeUp:
        level->OnBreakPointerUp();
        break;
      case Kind::Gear:
        level->ToggleGear();
        break;
      case Kind::DeclineRevive:
        Decline(*level);
        break;
      case Kind::Revive:
        AskForTheVideo(*level);
        break;
      case Kind::Axis:
        break;
    }
  }
}
